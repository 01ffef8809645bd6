/*
 * Turns the text of a picture list into picture requests and media variants, one entry per line.
 * Parse splits each line into a kind, plain words and key=value options, and the helpers before it
 * check the sizes, ranges and frame numbers in them. The helpers report bad text by returning
 * false, and Parse turns that into an exception naming the file and line. Nothing is painted here:
 * each picture only carries the request a painter needs.
 */
#include "PictureList.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Game/CreatureSprites.h"
#include "Game/SMediaObject.h"
#include "common/SourceFields.h"

namespace OrvaneData {

namespace {

// One or two decimal digits, as a frame number or count is written.
bool SmallNumber(const std::string& text) {
  // The length limit keeps the value within 0 to 99, so std::stoi on a text that passed cannot
  // throw.
  if (text.empty() || text.size() > 2) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "128" or "64x40".
bool ParseSize(const std::string& text, int& width, int& height) {
  try {
    size_t used = 0;
    size_t x = text.find('x');
    width = std::stoi(text.substr(0, x), &used);
    // std::stoi stops at the first character that is no digit, so the count it used must cover the
    // whole part: "64a" uses 2 of 3 and is refused. For "64x40" the x is at 2, and the second
    // number must use 5 - 2 - 1 = 2.
    if (used != (x == std::string::npos ? text.size() : x)) return false;
    height = width;
    if (x != std::string::npos) {
      height = std::stoi(text.substr(x + 1), &used);
      if (used != text.size() - x - 1) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// "I:LOW-HIGH:HUE,SATURATION,LIGHTNESS" into range I of the ranges.
bool ParseRange(const std::string& text, SColourRanges& ranges) {
  int index = 0, low = 0, high = 0, hue = 0, saturation = 0, lightness = 0;
  char c1 = 0, dash = 0, c2 = 0, k1 = 0, k2 = 0;
  std::istringstream in(text);
  // Reading an int stops at the separator, which the next char takes: "1:32-63:10,-5,0" gives
  // index 1, low 32, high 63 and the shifts 10, -5 and 0.
  if (!(in >> index >> c1 >> low >> dash >> high >> c2 >> hue >> k1 >> saturation >> k2 >> lightness))
    return false;
  std::string rest;
  if (in >> rest) return false;
  if (c1 != ':' || dash != '-' || c2 != ':' || k1 != ',' || k2 != ',') return false;
  if (index < 0 || index > 2 || low < 0 || high > 255 || low > high) return false;
  for (int shift : {hue, saturation, lightness})
    if (shift < -255 || shift > 255) return false;
  // Written only once every check has passed, so a refused text leaves the ranges untouched. A
  // second range with the same index replaces the first.
  ranges.enabled[index] = 1;
  ranges.low[index] = uint8_t(low);
  ranges.high[index] = uint8_t(high);
  ranges.shiftA[index] = int16_t(hue);
  ranges.shiftB[index] = int16_t(saturation);
  ranges.shiftC[index] = int16_t(lightness);
  return true;
}

// The height a picture is drawn at in the first-person view, in view units: a frame of the game's
// creature sprite table at the table's nominal size, a raw picture record at its own, a picture file at
// its scaled size.
int32_t ViewHeight(const std::string& name, bool record, int height, float scale) {
  CreatureSprites::BuildTable();
  for (const auto& entry : CreatureSprites::GetTable())
    for (const std::string& frame : entry.second->frames)
      if (frame == name) return entry.second->height;
  return record ? height : SMediaObject::SpriteExtent(height, scale);
}

}  // namespace

PictureList::List PictureList::Parse(const std::string& text, const std::string& fileName) {
  List list;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Does not return: the code after each call relies on the throw and goes on as if the check
    // had passed.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(fileName + " line " + std::to_string(number) + ": " + why);
    };
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string kind;
    // Blank and comment-only lines are skipped but still counted, so the reported numbers match
    // the file.
    if (!(fields >> kind)) continue;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
    std::string word;
    while (fields >> word) {
      size_t eq = word.find('=');
      if (eq == std::string::npos) {
        words.push_back(word);
      } else if (word.compare(0, eq, "range") == 0) {
        // Ranges stay among the words, in order, because a variant may have several while an
        // option may occur once. On a picture line they upset the count of four words.
        words.push_back(word);
      } else if (!options.emplace(word.substr(0, eq), word.substr(eq + 1)).second) {
        fail("the option \"" + word.substr(0, eq) + "\" is given twice");
      }
    }
    for (const auto& [key, value] : options)
      if (kind != "picture" || OrvaneTools::SourceFields::Find("pictures.txt picture", key) == nullptr)
        fail("unknown option \"" + key + "\"");
    if (kind == "picture") {
      if (words.size() != 4)
        fail("expected picture NAME SIZE LOOK SOURCE [scale=S] [scheme=NAME] [frame=I/N] [foot=F]");
      Picture picture;
      picture.name = words[0];
      picture.line = number;
      // Four characters, an underscore and at least one more, so that substr(5) below is never
      // empty.
      if (picture.name.size() < 6 || picture.name[4] != '_') fail("a picture name is ID_REST");
      if (words[3] != "file" && words[3] != "record") fail("the source is file or record");
      picture.record = words[3] == "record";
      InterfacePainter::Request& request = picture.request;
      if (!ParseSize(words[1], request.width, request.height)) fail("bad size \"" + words[1] + "\"");
      request.look = words[2];
      request.name = picture.name.substr(5);
      request.scheme = options.count("scheme") ? options["scheme"] : "";
      if (options.count("scale")) {
        try {
          picture.scale = std::stof(options["scale"]);
        } catch (const std::exception&) {
          fail("bad scale \"" + options["scale"] + "\"");
        }
        // Written as a negation so that NaN, which std::stof accepts, fails too.
        if (!(picture.scale > 0.0f)) fail("the scale must be positive");
      }
      // One frame of an animation: the looks that move paint frame I of N, so that the frames differ.
      if (options.count("frame")) {
        const std::string& value = options["frame"];
        const size_t slash = value.find('/');
        const std::string first = value.substr(0, slash);
        const std::string second = slash == std::string::npos ? "" : value.substr(slash + 1);
        if (!SmallNumber(first) || !SmallNumber(second)) fail("bad frame \"" + value + "\"");
        request.frame = std::stoi(first);
        request.frameCount = std::stoi(second);
        // Frames count from 0: "3/4" is the last of four and "4/4" is refused.
        if (request.frameCount < 1 || request.frame >= request.frameCount)
          fail("bad frame \"" + value + "\"");
      }
      // The foot in the picture's rows, by the height the view draws the picture at.
      if (options.count("foot")) {
        const std::string& value = options["foot"];
        if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos)
          fail("bad foot \"" + value + "\"");
        picture.foot = std::stoi(value);
        // Needs the size and scale, so both are read before the foot.
        const int32_t viewHeight = ViewHeight(picture.name, picture.record, request.height, picture.scale);
        // As the foot is at least 0, passing this also means viewHeight is positive and the
        // division below is sound.
        if (picture.foot >= viewHeight) fail("the foot lies above the picture");
        // A foot of 10 in a picture of 64 rows drawn 32 units high covers 10 * 64 / 32 = 20 rows.
        picture.footRows = int(std::lround(double(picture.foot) * request.height / viewHeight));
      }
      list.pictures.push_back(picture);
    } else if (kind == "variant") {
      if (words.size() < 2)
        fail("expected variant NAME BASE [range=I:LOW-HIGH:HUE,SATURATION,LIGHTNESS ...]");
      OrvaneTools::WorldRecordWriter::MediaVariant variant;
      variant.name = words[0];
      variant.baseName = words[1];
      for (size_t i = 2; i < words.size(); ++i) {
        if (words[i].compare(0, 6, "range=") != 0 || !ParseRange(words[i].substr(6), variant.ranges))
          fail("bad range \"" + words[i] + "\"");
      }
      list.variants.push_back(variant);
      // Pushed together with the variant, so that the same index finds both.
      list.variantLines.push_back(number);
    } else {
      fail("expected picture or variant, got \"" + kind + "\"");
    }
  }
  return list;
}

}  // namespace OrvaneData
