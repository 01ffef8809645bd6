/*
 * Turns the text of interface.txt into a flat list of painting requests. Each row passes through
 * the same stages: its words become options and a size, its comma-separated ids become slots, its
 * shape decides how slots group into states or pieces, and each filled slot becomes one picture.
 * Slot positions matter throughout, since state, piece, frame and label are worked out from the
 * index. The first malformed row throws, so no partial list is returned.
 */
#include "InterfaceList.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "common/SourceFields.h"
#include "common/SourceText.h"

namespace OrvaneData {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline yields nothing after a final separator, so "a,b," needs its empty third part added
  // here. Empty text gives no parts at all.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

bool AllDigits(const std::string& text) {
  // Empty text is not a number, which keeps callers from handing std::stoi an empty string.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string LastComponent(const std::string& id) {
  size_t slash = id.rfind('/');
  return slash == std::string::npos ? id : id.substr(slash + 1);
}

}  // namespace

std::vector<InterfaceList::Picture> InterfaceList::Parse(const std::string& text) {
  std::vector<Picture> pictures;
  for (const OrvaneTools::SourceRow& row : OrvaneTools::ParseSourceRows(text)) {
    const int number = row.line;
    auto fail = [number](const std::string& why) {
      throw std::runtime_error(OrvaneTools::AtLine("interface.txt", number, why));
    };
    if (row.words.size() < 4) fail("expected SHAPE IDS SIZE LOOK");
    const std::string& shape = row.words[0];
    const std::string& ids = row.words[1];
    const std::string& size = row.words[2];
    const std::string& look = row.words[3];
    std::map<std::string, std::string> options;
    for (size_t w = 4; w < row.words.size(); ++w) {
      const std::string& option = row.words[w];
      size_t eq = option.find('=');
      if (eq == std::string::npos) fail("expected KEY=VALUE, got \"" + option + "\"");
      // An option must be known to this lookup as well as read below, or its row is rejected.
      if (OrvaneTools::SourceFields::Find("interface.txt", option.substr(0, eq)) == nullptr)
        fail("unknown option \"" + option.substr(0, eq) + "\"");
      // emplace keeps the first value and reports the duplicate. Only the first '=' splits, so a
      // value may itself contain '='.
      if (!options.emplace(option.substr(0, eq), option.substr(eq + 1)).second)
        fail("the option \"" + option.substr(0, eq) + "\" is given twice");
    }

    int width = 0, height = 0;
    size_t x = size.find('x');
    try {
      width = std::stoi(size.substr(0, x));
      // A size without an 'x' is square: "32" gives 32 by 32, "32x16" gives 32 by 16.
      height = x == std::string::npos ? width : std::stoi(size.substr(x + 1));
    } catch (const std::exception&) {
      fail("bad size \"" + size + "\"");
    }
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
      fail("size \"" + size + "\" is not within 1 to 4096 on each side");

    // The slots, with the folder carried from one resource id to the next.
    std::vector<std::string> slots = Split(ids, ',');
    // Starts empty on each row, so a folder never carries over from the row before.
    std::string folder;
    struct Slot {
      int record = -1;
      std::string resource;
      bool empty = false;
    };
    std::vector<Slot> parsed;
    for (const std::string& slotText : slots) {
      Slot slot;
      // A dash holds its position, so later slots keep their index, and it leaves the carried
      // folder alone.
      if (slotText == "-") {
        slot.empty = true;
        parsed.push_back(slot);
        continue;
      }
      std::string recordText, resourceText;
      size_t colon = slotText.find(':');
      if (colon != std::string::npos) {
        recordText = slotText.substr(0, colon);
        resourceText = slotText.substr(colon + 1);
      } else if (AllDigits(slotText)) {
        recordText = slotText;
      } else {
        resourceText = slotText;
      }
      if (!recordText.empty()) {
        // The length test comes before std::stoi, so a long run of digits is reported here instead
        // of overflowing.
        if (!AllDigits(recordText) || recordText.size() > 5 || std::stoi(recordText) > 0xFFFF)
          fail("bad record id \"" + recordText + "\"");
        slot.record = std::stoi(recordText);
      }
      if (!resourceText.empty()) {
        size_t slash = resourceText.rfind('/');
        if (slash != std::string::npos) {
          // The slash is kept for joining: "ui/a,b" gives "ui/a" and "ui/b".
          folder = resourceText.substr(0, slash + 1);
        } else {
          if (folder.empty()) fail("resource id \"" + resourceText + "\" without a folder");
          resourceText = folder + resourceText;
        }
        slot.resource = resourceText;
      }
      if (slot.record < 0 && slot.resource.empty()) fail("empty slot \"" + slotText + "\"");
      parsed.push_back(slot);
    }

    size_t group = 1;
    int pieceCount = 1;
    if (shape == "pairs") {
      group = 2;
    } else if (shape == "triples") {
      group = 3;
    } else if (shape == "three") {
      pieceCount = 3;
      if (parsed.size() != 3) fail("a bar has three pieces");
    } else if (shape == "nine") {
      pieceCount = 9;
      if (parsed.size() != 9) fail("a nine-piece set has nine slots");
    } else if (shape == "border") {
      pieceCount = 13;
      if (parsed.size() != 13 && parsed.size() != 8) fail("a border set has thirteen or eight pieces");
    } else if (shape != "each" && shape != "frames") {
      fail("unknown shape \"" + shape + "\"");
    }
    if (parsed.size() % group != 0) fail("the slots do not fill whole groups");

    std::vector<std::string> glyphs =
        options.count("glyphs") ? Split(options["glyphs"], '|') : std::vector<std::string>{};
    std::vector<std::string> labels =
        options.count("labels") ? Split(options["labels"], '|') : std::vector<std::string>{};
    size_t groups = parsed.size() / group;
    // One entry serves all groups; otherwise the count must match, with groups of dashes included.
    // Six slots in pairs make three groups, and slot 4 takes entry 4 / 2 = 2.
    auto pick = [&](const std::vector<std::string>& list, size_t index) -> std::string {
      if (list.empty()) return {};
      if (list.size() == 1) return list[0];
      if (list.size() != groups) fail("expected one glyph or label per picture group");
      return list[index];
    };

    for (size_t i = 0; i < parsed.size(); ++i) {
      if (parsed[i].empty) continue;
      Picture picture;
      picture.record = parsed[i].record;
      picture.resource = parsed[i].resource;
      picture.line = number;
      InterfacePainter::Request& q = picture.request;
      q.look = look;
      q.scheme = options.count("scheme") ? options["scheme"] : "";
      q.width = width;
      q.height = height;
      q.glyph = pick(glyphs, i / group);
      q.label = pick(labels, i / group);
      q.name = picture.resource.empty() ? std::to_string(picture.record) : LastComponent(picture.resource);
      // The option overrides the position. Without it, slot 4 of a triples row is pressed (4 % 3 =
      // 1) and slot 5 is idle.
      q.pressed = options.count("pressed") ? options["pressed"] == "1" : (group >= 2 && i % group == 1);
      q.idle = group == 3 && i % group == 2;
      q.piece = pieceCount > 1 ? int(i) : 0;
      q.pieceCount = pieceCount;
      // Pieces run down the columns, so slot 4 is the centre. A dash there gives a count of 8, and
      // the painter then leaves the frame's middle open.
      if (shape == "nine") q.pieceCount = parsed[4].empty ? 8 : 9;
      if (options.count("inset")) {
        if (!AllDigits(options["inset"]) || options["inset"].size() > 3)
          fail("inset: \"" + options["inset"] + "\" is not a number from 0 to 999");
        q.inset = std::stoi(options["inset"]);
      }
      if (shape == "frames") {
        q.frame = int(i);
        // Dashes count as frames too, so the remaining ones keep their place in the animation
        // cycle.
        q.frameCount = int(parsed.size());
      }
      pictures.push_back(picture);
    }
  }
  return pictures;
}

}  // namespace OrvaneData
