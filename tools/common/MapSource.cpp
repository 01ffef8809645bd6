/*
 * Turns text descriptions of maps into the records of a world. WorldMaps::ReadFolder passes each
 * text file to MapSource::Read, which parses the lines, resolves entry names, fills the cells from
 * grid and legend and checks who stands where; an error throws with file and line. Names of
 * objects, variants, items and monsters become numbers through one LocalNames shared by the maps.
 * AddTo writes those name tables and each map's block of records, so it must run after the maps
 * are read.
 */
#include "common/MapSource.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Core/SArchive.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "common/SourceFields.h"
#include "common/SourceText.h"

namespace OrvaneTools {

namespace {

// One OBJECT/TEXTURE@ENTRY value of a legend line, split up; a piece that is not given stays
// empty.
struct Part {
  std::string object, texture, entry;
  int line = 0;  // the legend line that gives it
};

// The entry is cut off first, at the first '@', so a '/' after it stays in the entry's name.
// "DOOR/OAK@gate" gives object DOOR, texture OAK and entry gate; "@gate" gives the entry with an
// empty object, which later becomes number 0.
Part ParsePart(const std::string& spec) {
  Part part;
  std::string rest = spec;
  const size_t at = rest.find('@');
  if (at != std::string::npos) {
    part.entry = rest.substr(at + 1);
    rest = rest.substr(0, at);
  }
  const size_t slash = rest.find('/');
  if (slash != std::string::npos) {
    part.texture = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
  }
  part.object = rest;
  return part;
}

// The KEY=VALUE words of a line from `first` on, each a key of the line's row of the field table and
// given once, kept for the look-up of what they name.
void KeyedFields(MapSource& map, const std::string& section, const std::vector<std::string>& words,
                 size_t first, int line, const std::function<void(const std::string&)>& fail) {
  std::set<std::string> given;
  for (size_t i = first; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    const std::string key = words[i].substr(0, eq);
    // The section starts with "map ", which the message leaves out: "map monster" with the name
    // Rat gives "monster Rat". With `first` at 0 the line has no name, and its fields are kept
    // with an empty one.
    const std::string what = section.substr(4) + (first == 1 ? " " + words[0] : std::string());
    if (eq == std::string::npos) fail(what + ": \"" + words[i] + "\" is no KEY=VALUE");
    const SourceFields::Field* row = SourceFields::Find(section, key);
    if (row == nullptr) fail(what + ": unknown key " + key);
    if (!given.insert(key).second) fail(what + ": the key " + key + " is given twice");
    map.fields.push_back(
        {section, first == 1 ? words[0] : std::string(), key, words[i].substr(eq + 1), line, row});
  }
}

// Throws std::invalid_argument with the text itself as the message, both for text that is no whole
// number and for a number outside 32 bits; `within` in Read turns that into a message with the
// line and the key.
int ToInt(const std::string& text) {
  const std::optional<long> value = WholeNumber(text, 0);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) throw std::invalid_argument(text);
  return int(*value);
}

}  // namespace

// Numbers count from 1 in the order of first use, and 0 means none, for an empty name or "-". With
// A and B in the table, "B" gives 2, while a new "C" is added and gives 3. Asking for a name again
// changes nothing, so callers may look one up as often as they like.
uint16_t LocalNames::Number(std::vector<std::string>& table, const std::string& name) {
  if (name.empty() || name == "-") return 0;
  auto found = std::find(table.begin(), table.end(), name);
  if (found == table.end()) {
    table.push_back(name);
    return uint16_t(table.size());
  }
  return uint16_t(found - table.begin() + 1);
}

const SMonsterType* LocalNames::MonsterType(const std::string& name) {
  const uint16_t number = Number(monsters, name);
  while (monsterStandIns.size() < monsters.size()) {
    monsterStandInNames.push_back(monsters[monsterStandIns.size()]);
    monsterStandIns.emplace_back();
    monsterStandIns.back().name.SetName(monsterStandInNames.back().c_str());
  }
  return &monsterStandIns[number - 1];
}

void LocalNames::FillWorld(SDungeonWorld& world) const {
  world.mapObjectIndexes.assign(objects.size() + 1, 0xFFFF);
  for (size_t i = 1; i <= objects.size(); ++i) world.mapObjectIndexes[i] = uint16_t(i);
  world.mediaVariantIndexes.assign(variants.size() + 1, 0xFFFF);
  for (size_t i = 1; i <= variants.size(); ++i) world.mediaVariantIndexes[i] = uint16_t(i);
  world.localMonsterTypes.assign(1, nullptr);
  for (const SMonsterType& type : monsterStandIns)
    world.localMonsterTypes.push_back(const_cast<SMonsterType*>(&type));
}

// Works in passes. The lines come first, with entry names only noted, because a monster or a
// legend may name an entry whose line comes later. The grid then becomes cells, and last come the
// checks that need finished cells. `types` and `objects` may be null, which leaves out the checks
// that ask them. `names` gains what the map uses, so the order in which maps are read decides the
// numbers.
void MapSource::Read(const std::filesystem::path& file, LocalNames& names, MapSource& map,
                     const MonsterCategories* types, const MapObjectsByName* objects) {
  std::istringstream in(ReadSourceText(file));
  map.name = file.stem().string();
  map.file = file.string();
  MapContents& out = map.contents;
  std::map<char, std::vector<std::pair<std::string, Part>>> legend;
  std::map<char, int> legendLines;
  std::vector<std::string> grid;
  int gridLine = 0;  // the line of the first grid row
  // The entries by name, with their lines; resolved once every entry is read.
  struct EntryLine {
    uint8_t id;
    int line;
  };
  std::map<std::string, EntryLine> entryIds;
  struct MonsterEntry {
    SMonster* monster;
    std::string name;
    int line;
  };
  std::vector<MonsterEntry> monsterEntries;
  int lineNumber = 0;
  bool inGrid = false;
  std::string line;
  // Both this and `fail` throw and never return, which the code after each call counts on. failAt
  // serves the later passes, when lineNumber already stands at the end of the file.
  auto failAt = [&](int line, const std::string& why) {
    throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + why);
  };
  auto fail = [&](const std::string& why) { failAt(lineNumber, why); };
  // What is checked once the whole map is read, with the line that gave it: where the entries,
  // monsters and piles stand, and the townsfolk's goods piles.
  struct Placed {
    int line;
    std::string what;
    int x, y;
    bool mayBeNowhere;  // (255, 255): on no cell
  };
  std::vector<Placed> placed;
  // The lines of the monsters and piles, in their order, for the checks of who can be on a cell once
  // the cells are read.
  std::vector<int> monsterLines, pileLines;
  struct Person {
    int line;
    std::string type;
    int id, pile;
  };
  std::vector<Person> persons;
  int areaLine = 0;
  // A save finds the map's monsters and piles by their ids: each is 1 to 255 and given once.
  std::set<int> monsterIds, pileIds;
  // The value is checked as an int, before it is cut to a byte: 257 would otherwise pass as 1.
  auto id = [&](const char* what, int value, std::set<int>& given) {
    if (value < 1 || value > 255)
      fail(std::string(what) + " id " + std::to_string(value) + ": ids go from 1 to 255");
    if (!given.insert(value).second)
      fail(std::string(what) + " id " + std::to_string(value) + " is given twice");
    return value;
  };
  try {
    while (std::getline(in, line)) {
      ++lineNumber;
      // Rows are taken before comments and blank lines are sorted out, so a row may begin with
      // '#'. An empty line among them counts as a row and is refused, since the area is at least 1
      // wide. After the last row the lines are read as usual again.
      if (inGrid && int(grid.size()) < out.area.height) {
        // A blank is no legend code: blanks an editor left after a row are no part of it.
        line.erase(line.find_last_not_of(" \t") + 1);
        if (int(line.size()) != out.area.width)
          fail("a grid row of " + std::to_string(out.area.width) + " codes, not " +
               std::to_string(line.size()));
        if (grid.empty()) gridLine = lineNumber;
        grid.push_back(line);
        continue;
      }
      // Whole lines only: '#' is also a legend code.
      const size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] == '#') continue;
      std::istringstream words(line);
      std::string word;
      if (!(words >> word)) continue;
      std::vector<std::string> rest;
      for (std::string w; words >> w;) {
        // A value in double quotes may hold spaces: key="TEXT WITH SPACES".
        const size_t quote = w.find("=\"");
        // Words are joined with one space until the value ends in a quote: key="A and B" become
        // key="A B", and then lose their quotes to leave key=A B. The least length of quote + 3
        // keeps an opening quote that stands alone from being taken for the closing one.
        if (quote != std::string::npos) {
          while (w.size() < quote + 3 || w.back() != '"') {
            std::string more;
            if (!(words >> more)) fail("an unclosed quote");
            w += " " + more;
          }
          w = w.substr(0, quote + 1) + w.substr(quote + 2, w.size() - quote - 3);
        }
        rest.push_back(w);
      }
      std::map<std::string, std::string> values;
      // Words without '=' are left out here and a repeated key keeps its last value; on the keyed
      // lines KeyedFields refuses both.
      for (const std::string& w : rest) {
        const size_t eq = w.find('=');
        if (eq != std::string::npos) values[w.substr(0, eq)] = w.substr(eq + 1);
      }
      // A whole number of the line within [low, high]; anything else is refused naming the line's
      // word, the key and the value.
      auto within = [&](const std::string& what, const std::string& text, int low, int high) {
        int value = 0;
        bool number = true;
        try {
          value = ToInt(text);
        } catch (const std::invalid_argument&) {
          number = false;
        }
        if (!number || value < low || value > high)
          fail(word + " " + what + ": \"" + text + "\" is not a number from " + std::to_string(low) + " to " +
               std::to_string(high));
        return value;
      };
      // A missing key gives `fallback`, which is not checked. Positions and ids pass the whole int
      // range here, since they have checks of their own: `placed` for the positions, `id` for the
      // ids.
      auto number = [&](const char* key, int fallback, int low, int high) {
        auto found = values.find(key);
        return found == values.end() ? fallback : within(key, found->second, low, high);
      };
      // The string is stored in map.texts so that the pointer outlives this line's `values`; it
      // must not move there afterwards. A missing key gives null, an empty value an empty text.
      auto text = [&](const char* key) -> const char* {
        auto found = values.find(key);
        if (found == values.end()) return nullptr;
        map.texts.push_back(found->second);
        return map.texts.back().c_str();
      };
      // A keyed line's fields, each by its row of the field table: a key the line does not have, one
      // given twice or a word after its name would be read by nothing.
      if ((word == "entry" || word == "monster" || word == "pile" || word == "loot") && !rest.empty()) {
        // The line's own name is kept as a field with an empty key, so that it can be looked up
        // like the names its keys give.
        map.fields.push_back(
            {"map " + word, rest[0], "", rest[0], lineNumber, SourceFields::Find("map " + word, "")});
        KeyedFields(map, "map " + word, rest, 1, lineNumber, fail);
      } else if (word == "next") {
        KeyedFields(map, "map next", rest, 0, lineNumber, fail);
      }
      if (word == "title" && !rest.empty()) {
        map.title.clear();
        for (size_t i = 0; i < rest.size(); ++i) map.title += (i ? " " : "") + rest[i];
      } else if (word == "surface" && rest.empty()) {
        map.surface = true;
      } else if (word == "snow" && rest.empty()) {
        map.snow = true;
      } else if (word == "flags" && rest.size() == 1) {
        map.flags = uint16_t(within("N", rest[0], 0, 0xFFFF));
      } else if (word == "weather" && rest.size() == 1) {
        map.weather = uint8_t(within("N", rest[0], 0, 255));
      } else if (word == "area" && rest.size() == 2) {
        // The grid's rows are read by the area, so it comes once and before them; play stores at least a
        // cell and no more than the map holds (a "surface" line after it is asked once it is read).
        if (areaLine != 0) fail("the area is given twice, first at line " + std::to_string(areaLine));
        const int most = map.surface ? SDungeonMap::kSurfaceSize : SDungeonMap::kDungeonSize;
        out.area = SMapBounds{within("W", rest[0], 1, most), within("H", rest[1], 1, most)};
        areaLine = lineNumber;
      } else if (word == "legend" && !rest.empty() && rest[0].size() == 1) {
        // One line per code, each part once: a later one would silently replace the earlier.
        const auto [first, added] = legendLines.emplace(rest[0][0], lineNumber);
        if (!added)
          fail("the legend of '" + rest[0] + "' is given twice, first at line " +
               std::to_string(first->second));
        // Makes the code known even if the line gives no part, so that a grid can use it for an
        // empty cell.
        auto& parts = legend[rest[0][0]];
        for (size_t i = 1; i < rest.size(); ++i) {
          const size_t eq = rest[i].find('=');
          if (eq == std::string::npos) fail("'" + rest[0] + "': PART=OBJECT expected, not " + rest[i]);
          const std::string partName = rest[i].substr(0, eq);
          const SourceFields::Field* row = SourceFields::Find("map legend", partName);
          if (row == nullptr) fail("'" + rest[0] + "': unknown part " + partName);
          for (const auto& given : parts)
            if (given.first == partName) fail("'" + rest[0] + "': the part " + partName + " is given twice");
          map.fields.push_back({"map legend", rest[0], partName, rest[i].substr(eq + 1), lineNumber, row});
          parts.emplace_back(partName, ParsePart(rest[i].substr(eq + 1)));
          parts.back().second.line = lineNumber;
        }
      } else if (word == "defaults" && !rest.empty()) {
        for (const std::string& w : rest) {
          const size_t eq = w.find('=');
          const std::string what = eq == std::string::npos ? "" : w.substr(0, eq);
          if (what != "floor" && what != "ceiling") fail("floor=OBJECT or ceiling=OBJECT expected");
          map.fields.push_back({"map defaults", "", what, w.substr(eq + 1), lineNumber,
                                SourceFields::Find("map defaults", what)});
          const Part part = ParsePart(w.substr(eq + 1));
          // Object and texture number of the floor go to 0 and 1, those of the ceiling to 2 and 3,
          // the order in which AddTo writes them.
          const int at = what == "floor" ? 0 : 2;
          map.defaults[at] = LocalNames::Number(names.objects, part.object);
          map.defaults[at + 1] = LocalNames::Number(names.variants, part.texture);
        }
      } else if (word == "grid" && rest.empty()) {
        if (areaLine == 0) fail("a grid before the map's area: \"area W H\" comes first");
        inGrid = true;
      } else if (word == "entry" && !rest.empty()) {
        // Cells, scripts and saves know an entry by its id, a byte.
        if (out.entries.size() == 255) fail("a map holds 255 entries at most: their ids go from 1 to 255");
        auto entry = std::make_unique<SMapEntry>();
        // The id is the entry's place among the entry lines, counted from 1, so entries[id - 1]
        // and entryLines[id - 1] find it again. The grid pass and PartyFault rely on that.
        entry->id = uint8_t(out.entries.size() + 1);
        map.texts.push_back(rest[0]);
        entry->names = std::make_unique<SMapEntryNames>();
        entry->names->name = map.texts.back().c_str();
        entry->names->npcKey = text("key");
        entry->names->scriptProgram = text("program");
        entry->state = uint16_t(number("state", 0, 0, 0xFFFF));
        entry->flags = uint8_t(number("flags", SMapEntry::kFlagReleased, 0, 255));
        const int x = number("x", 255, INT32_MIN, INT32_MAX), y = number("y", 255, INT32_MIN, INT32_MAX);
        // `placed` gets the position as read, since the entry holds only a byte each: x=300 would
        // be stored as 44 and look valid. Left out, both are 255, on no cell.
        placed.push_back({lineNumber, "entry " + rest[0], x, y, true});
        entry->x = uint8_t(x);
        entry->y = uint8_t(y);
        entry->pileId = uint8_t(number("pile", 0, 0, 255));
        // Cells, scripts and saves find an entry by its name too: a second of a name would take the
        // first one's cells.
        const auto [first, added] = entryIds.emplace(rest[0], EntryLine{entry->id, lineNumber});
        if (!added)
          fail("the entry " + rest[0] + " is given twice, first at line " +
               std::to_string(first->second.line));
        out.entries.push_back(std::move(entry));
        map.entryLines.push_back({lineNumber, {}});
      } else if (word == "monster" && !rest.empty()) {
        auto monster = std::make_unique<SMonster>();
        monster->type = names.MonsterType(rest[0]);
        // Without id= a monster takes its place in the file, which an earlier line may already
        // hold: after a first monster with id=2, the second defaults to 2 and is refused as given
        // twice.
        monster->id = uint8_t(
            id("monster", number("id", int(out.monsters.size() + 1), INT32_MIN, INT32_MAX), monsterIds));
        monster->x = number("x", 0, INT32_MIN, INT32_MAX);
        monster->y = number("y", 0, INT32_MIN, INT32_MAX);
        monster->flags = uint8_t(number("flags", 0, 0, 255));
        monster->pileId = uint8_t(number("pile", 0, 0, 255));
        placed.push_back(
            {lineNumber, "monster id " + std::to_string(monster->id), monster->x, monster->y, false});
        monsterLines.push_back(lineNumber);
        // A type no world has is looked up with the line's other names.
        if (types != nullptr)
          if (const auto type = types->find(rest[0]);
              type != types->end() && type->second == SMonsterType::kCategoryPerson)
            persons.push_back({lineNumber, rest[0], monster->id, monster->pileId});
        if (values.count("entry")) monsterEntries.push_back({monster.get(), values["entry"], lineNumber});
        out.monsters.push_back(std::move(monster));
      } else if (word == "pile" && !rest.empty()) {
        auto pile = std::make_unique<SItemList>();
        pile->id = uint8_t(id("pile", within("ID", rest[0], INT32_MIN, INT32_MAX), pileIds));
        const int x = number("x", 255, INT32_MIN, INT32_MAX), y = number("y", 255, INT32_MIN, INT32_MAX);
        placed.push_back({lineNumber, "pile " + std::to_string(pile->id), x, y, true});
        pileLines.push_back(lineNumber);
        pile->x = uint8_t(x);
        pile->y = uint8_t(y);
        pile->flags = uint8_t(number("flags", 0, 0, 255));
        out.piles.push_back(std::move(pile));
      } else if (word == "loot" && !rest.empty() && !out.piles.empty()) {
        // Loot goes to the pile line read last; a loot line before the first pile ends as an
        // unknown line.
        auto spec = std::make_unique<SLootSpec>();
        spec->typeNumber = rest[0] == "random" ? 0 : LocalNames::Number(names.items, rest[0]);
        spec->count = uint8_t(number("count", 1, 0, 255));
        // As the game's open reads it: a line draws from the random table of its level.
        const int level = number("level", 1, INT32_MIN, INT32_MAX);
        if (level < 0 || level > SLootSpec::kLastLevel)
          fail("loot level " + std::to_string(level) + ": levels go from 0 to " +
               std::to_string(SLootSpec::kLastLevel));
        spec->level = uint8_t(level);
        spec->chance = uint8_t(number("chance", 100, 0, 255));
        spec->quality = uint8_t(number("quality", 100, 0, 255));
        out.piles.back()->lootSpecs.Add(std::move(spec));
      } else if (word == "next") {
        out.nextEntryId = uint8_t(number("entry", out.nextEntryId, 0, 255));
        out.nextMonsterId = uint8_t(number("monster", out.nextMonsterId, 0, 255));
        out.nextPileId = uint8_t(number("pile", out.nextPileId, 0, 255));
      } else {
        fail("unknown line");
      }
    }
  } catch (const std::invalid_argument& e) {
    fail("\"" + std::string(e.what()) + "\" is not a number");
  }
  if (areaLine == 0) fail("the map has no area: \"area W H\" and a grid of its rows");
  if (int(grid.size()) != out.area.height) fail("the grid has fewer rows than the area");

  // Taken only now because a "surface" line may follow the area, whose own limit was then that of
  // a dungeon.
  const int size = map.surface ? SDungeonMap::kSurfaceSize : SDungeonMap::kDungeonSize;
  const std::string sizeText = std::to_string(size) + " x " + std::to_string(size);
  if (out.area.width > size || out.area.height > size)
    failAt(areaLine, "an area of " + std::to_string(out.area.width) + " x " +
                         std::to_string(out.area.height) + " in a map of " + sizeText);
  for (const Placed& at : placed) {
    // Only both coordinates at kNone mean no cell, and only for entries and piles: a monster must
    // stand on the map.
    const bool nowhere = at.mayBeNowhere && at.x == SMapBounds::kNone && at.y == SMapBounds::kNone;
    if (!nowhere && (at.x < 0 || at.y < 0 || at.x >= size || at.y >= size))
      failAt(at.line, at.what + " stands at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                          "), outside the map's " + sizeText);
  }
  // A townsperson trades from its goods pile, which its tile fills when it loads; a pile= that the map
  // lacks is looked up with the line's other names.
  for (const Person& person : persons)
    if (person.pile == 0)
      failAt(person.line, "the townsperson " + person.type + " (monster id " + std::to_string(person.id) +
                              ") has no goods pile: pile=ID of a pile of the map");

  // 0 stands for no entry, as ids start at 1. `line` is that of the monster or legend that names
  // the entry, so the message points there.
  auto entryId = [&](const std::string& name, int line) -> uint8_t {
    if (name.empty()) return 0;
    auto found = entryIds.find(name);
    if (found == entryIds.end()) failAt(line, "no entry line names " + name);
    return found->second.id;
  };
  for (const MonsterEntry& held : monsterEntries) held.monster->entryId = entryId(held.name, held.line);
  // The cells that hold each entry, in grid order, and the legend line that put it there.
  struct EntryCell {
    int x, y, line;
    char code;
  };
  std::map<std::string, std::vector<EntryCell>> entryCells;

  const size_t count = size_t(out.area.width) * size_t(out.area.height);
  out.cells.assign(count, SMapCell());
  out.layers.assign(count, SMapCellLayer());
  out.cellFlags.assign(count, 0);
  out.layerFlags.assign(count, 0);
  // Each cell's floor and centre.
  std::vector<const Part*> floors(count, nullptr), centres(count, nullptr);
  for (int y = 0; y < out.area.height; ++y) {
    for (int x = 0; x < out.area.width; ++x) {
      const size_t i = size_t(y) * size_t(out.area.width) + size_t(x);
      auto code = legend.find(grid[size_t(y)][size_t(x)]);
      if (code == legend.end())
        failAt(gridLine + y, "no legend for '" + std::string(1, grid[size_t(y)][size_t(x)]) + "' at (" +
                                 std::to_string(x) + ", " + std::to_string(y) + ")");
      SMapCell& cell = out.cells[i];
      SMapCellLayer& layer = out.layers[i];
      const Part* centre = nullptr;
      const Part* layerCentre = nullptr;
      bool hasWall = false, hasLayerFloor = false;
      // A wall or a layer's floor may come after the centre in the legend line, so the loop only
      // notes what the questions about the centre need, and `ask` runs after it. Calling Number
      // for the wall here may add its name; the call further down then gets the same number.
      for (const auto& [partName, part] : code->second) {
        const bool inLayer = partName.rfind("layer.", 0) == 0;
        const std::string what = inLayer ? partName.substr(6) : partName;
        if (!inLayer && what == "centre") centre = centres[i] = &part;
        if (!inLayer && what == "floor") floors[i] = &part;
        if (!inLayer && what == "wall") hasWall = LocalNames::Number(names.objects, part.object) != 0;
        if (inLayer && what == "centre") layerCentre = &part;
        if (inLayer && what == "floor") hasLayerFloor = LocalNames::Number(names.objects, part.object) != 0;
        if (what == "extra" && !inLayer) {
          // The centre's extra byte: on a teleport or rubble, the arrival direction 1..4.
          try {
            const int extra = ToInt(part.object);
            if (extra < 0 || extra > 255) throw std::invalid_argument(part.object);
            cell.section3Extra = uint8_t(extra);
          } catch (const std::exception&) {
            failAt(part.line, "'" + std::string(1, code->first) + "': extra: \"" + part.object +
                                  "\" is not a number from 0 to 255");
          }
          // An extra must not go on to the look-ups below: its number would be entered among the
          // object names.
          continue;
        }
        const uint16_t object = LocalNames::Number(names.objects, part.object);
        const uint16_t texture = LocalNames::Number(names.variants, part.texture);
        const uint8_t entry = entryId(part.entry, part.line);
        if (entry != 0) {
          // A cell is noted once even if several of its parts name the entry. Comparing with the
          // last one noted is enough, since the grid is walked cell by cell.
          auto& cells = entryCells[part.entry];
          if (cells.empty() || cells.back().x != x || cells.back().y != y)
            cells.push_back({x, y, part.line, code->first});
          if (object != 0) {
            std::vector<std::string>& placed = map.entryLines[entry - 1].objects;
            if (std::find(placed.begin(), placed.end(), part.object) == placed.end())
              placed.push_back(part.object);
          }
        }
        // A layer.* part sets bits in the layer's own word and marks the cell's word, without
        // which the layer would not be written. A texture of "-" still counts as given: its bit is
        // set, with number 0.
        uint16_t& flags = inLayer ? out.layerFlags[i] : out.cellFlags[i];
        if (inLayer) out.cellFlags[i] |= SMapCell::kHasLayer;
        const bool hasTexture = !part.texture.empty();
        if (what == "floor") {
          // The low bit says that the part is given, the high one that it has a texture. With
          // both, a floor sets 0x1001, a ceiling 0x2002 and a centre 0x4004.
          flags |= 0x0001 | (hasTexture ? 0x1000 : 0);
          (inLayer ? layer.section1Object : cell.section1Object) = object;
          (inLayer ? layer.section1Texture : cell.section1Texture) = texture;
          if (!inLayer) cell.section1Object2 = 0;
        } else if (what == "ceiling" && !inLayer) {
          flags |= 0x0002 | (hasTexture ? 0x2000 : 0);
          cell.section2Object = object;
          cell.section2Texture = texture;
          cell.section2Object2 = 0;
        } else if (what == "centre") {
          flags |= 0x0004 | (hasTexture ? 0x4000 : 0);
          (inLayer ? layer.section3Object : cell.section3Object) = object;
          (inLayer ? layer.section3Texture : cell.section3Texture) = texture;
          (inLayer ? layer.section3Entry : cell.section3Entry) = entry;
        } else if (what == "wall") {
          // In a cell's own word 0x8000 means that a layer follows, so only a layer's word can use
          // it for the wall's texture.
          flags |= 0x0008 | (inLayer && hasTexture ? 0x8000 : 0);
          (inLayer ? layer.section4Object : cell.section4Object) = object;
          (inLayer ? layer.section4Texture : cell.section4Texture) = texture;
        } else if (what.size() == 5 && what.rfind("side", 0) == 0 && what[4] >= '0' && what[4] <= '3') {
          const int side = what[4] - '0';
          // side0 to side3 take the bits 0x0010 to 0x0080, so side2 sets 0x0040; a side's texture
          // has no bit of its own.
          flags |= uint16_t(0x0010 << side);
          (inLayer ? layer.sideObject : cell.sideObject)[side] = object;
          (inLayer ? layer.sideTexture : cell.sideTexture)[side] = texture;
          (inLayer ? layer.sideEntry : cell.sideEntry)[side] = entry;
        } else if (what.size() == 8 && what.rfind("overlay", 0) == 0 && what[7] >= '0' && what[7] <= '3') {
          const int side = what[7] - '0';
          flags |= uint16_t(0x0100 << side);
          (inLayer ? layer.sideOverlayObject : cell.sideOverlayObject)[side] = object;
          (inLayer ? layer.sideOverlayTexture : cell.sideOverlayTexture)[side] = texture;
        } else {
          failAt(part.line, "'" + std::string(1, code->first) + "': unknown part " + partName);
        }
      }
      // The cell's centre object and its layer's, asked as the game asks them when the world opens.
      if (objects != nullptr) {
        // `question` gives a fault text or null, and a text ends the reading at the part's legend
        // line. A part that is not given, or an object that `objects` does not hold, is passed
        // over without a question.
        const auto ask = [&](const Part* part, const char* partName, const auto& question) {
          const auto known = part != nullptr ? objects->find(part->object) : objects->end();
          const char* fault = known != objects->end() ? question(*known->second) : nullptr;
          if (fault != nullptr)
            failAt(part->line,
                   "'" + std::string(1, code->first) + "': " + partName + "=" + part->object + " " + fault);
        };
        ask(centre, "centre",
            [&](const SMapObject& object) { return object.CentreFault(!centre->entry.empty(), hasWall); });
        ask(layerCentre, "layer.centre",
            [&](const SMapObject& object) { return object.LayerCentreFault(hasLayerFloor); });
      }
    }
  }
  // Play finds the object of an entry on the entry's own cell, and a save names the entry by that cell:
  // an entry that the grid holds must stand on a cell that holds it.
  for (const auto& [name, cells] : entryCells) {
    const EntryLine& given = entryIds.at(name);
    const SMapEntry& entry = *out.entries[given.id - 1];
    // One matching cell is enough: an entry held at (4, 2) and (5, 2) may stand on either. An
    // entry that no cell holds is not in entryCells and is not asked here.
    bool found = false;
    for (const EntryCell& cell : cells) found = found || (cell.x == entry.x && cell.y == entry.y);
    const bool nowhere = entry.x == SMapBounds::kNone && entry.y == SMapBounds::kNone;
    if (!found)
      failAt(given.line,
             "entry " + name +
                 (nowhere ? " stands on no cell"
                          : " stands at (" + std::to_string(entry.x) + ", " + std::to_string(entry.y) + ")") +
                 ", but the grid holds it at (" + std::to_string(cells[0].x) + ", " +
                 std::to_string(cells[0].y) + "), the '" + std::string(1, cells[0].code) + "' of line " +
                 std::to_string(cells[0].line));
  }
  // floorObjects stays empty in this case, which PartyFault and RockFault take as nothing to
  // check.
  if (objects == nullptr) return;

  // Who can be on a cell, asked as the game asks it when the world opens.
  const auto object = [&](const Part* part) -> const SMapObject* {
    const auto known = part != nullptr ? objects->find(part->object) : objects->end();
    return known != objects->end() ? known->second : nullptr;
  };
  // One element per cell, null where the part is not given or its object is unknown. They are kept
  // in `map` because ReadFolder calls PartyFault again once the other maps are read.
  map.floorObjects.resize(count);
  map.centreObjects.resize(count);
  map.centreEntries.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    map.floorObjects[i] = object(floors[i]);
    map.centreObjects[i] = object(centres[i]);
    if (centres[i] != nullptr && !centres[i]->entry.empty())
      map.centreEntries[i] = entryIds.at(centres[i]->entry).id;
  }
  const auto stored = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < out.area.width && y < out.area.height;
  };
  const auto rock = [&](int x, int y) { return map.RockFault(x, y); };
  const auto cellText = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  std::set<int> heldPiles;
  for (size_t i = 0; i < out.monsters.size(); ++i) {
    const SMonster& monster = *out.monsters[i];
    const std::string fault = rock(monster.x, monster.y);
    if (!fault.empty())
      failAt(monsterLines[i], "monster id " + std::to_string(monster.id) + " stands at " +
                                  cellText(monster.x, monster.y) + ", " + fault);
    // The 0 of a monster without a pile goes in too and matches nothing, since pile ids start at
    // 1.
    heldPiles.insert(monster.pileId);
  }
  for (const auto& entry : out.entries) heldPiles.insert(entry->pileId);
  for (size_t i = 0; i < out.piles.size(); ++i) {
    const SItemList& pile = *out.piles[i];
    if (pile.x == SMapBounds::kNone) continue;
    // A pile an entry or a monster holds is reached through its holder; one that lies loose, from its
    // cell.
    const std::string fault = heldPiles.count(pile.id) != 0
                                  ? (stored(pile.x, pile.y) ? std::string() : SDungeonMap::BeyondText())
                                  : rock(pile.x, pile.y);
    if (!fault.empty())
      failAt(pileLines[i],
             "pile " + std::to_string(pile.id) + " lies at " + cellText(pile.x, pile.y) + ", " + fault);
  }
  // The party is put on an entry by its name: the new game's start, a prison's way in or out, a town's
  // portal. The targets of the keys are asked once the world's maps are read.
  for (const auto& [entryName, given] : entryIds) map.entryLineByName.emplace(entryName, given.line);
  for (const auto& entry : out.entries) {
    // `how` is null for a name that does not bring the party here; such an entry may stand where
    // the party could not.
    const char* how = SDungeonMap::ArrivalByName(map.name, map.flags, entry->GetName());
    const std::string fault = how != nullptr ? map.PartyFault(entry->x, entry->y) : std::string();
    if (!fault.empty())
      failAt(map.entryLineByName.at(entry->GetName()),
             "entry " + std::string(entry->GetName()) + " puts the party at " + cellText(entry->x, entry->y) +
                 ", " + fault + ": it is " + how);
  }
}

// An empty text means no fault, and is also the answer for a map read without `objects` or a
// position on no cell. The bounds are those of the stored area, which may be smaller than the map,
// so a position that passed Read's size check can still be refused here.
std::string MapSource::PartyFault(int x, int y) const {
  if (floorObjects.empty() || x == SMapBounds::kNone) return std::string();
  if (x < 0 || y < 0 || x >= contents.area.width || y >= contents.area.height)
    return SDungeonMap::BeyondText();
  const size_t at = size_t(y) * size_t(contents.area.width) + size_t(x);
  const SMapEntry* centreEntry =
      centreEntries[at] != 0 ? contents.entries[centreEntries[at] - 1].get() : nullptr;
  return SDungeonMap::PartyFault(floorObjects[at], centreObjects[at], centreEntry);
}

// Unlike PartyFault it does not excuse a position at kNone, so Read leaves out piles on no cell
// before it asks. What counts of the centre's entry is only whether there is one.
std::string MapSource::RockFault(int x, int y) const {
  if (floorObjects.empty()) return std::string();
  if (x < 0 || y < 0 || x >= contents.area.width || y >= contents.area.height)
    return SDungeonMap::BeyondText();
  const size_t at = size_t(y) * size_t(contents.area.width) + size_t(x);
  return SDungeonMap::RockFault(floorObjects[at], centreObjects[at], centreEntries[at] != 0);
}

// A folder that does not exist adds no maps and is no error. `maps` must be empty on entry,
// because files[i] is used below as the file of maps[i].
void WorldMaps::ReadFolder(const std::filesystem::path& folder, const MonsterCategories* types,
                           const MapObjectsByName* objects) {
  if (!std::filesystem::is_directory(folder)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  // A directory lists its files in no set order. Sorting fixes the order of the maps, and with it
  // the local numbers and record ids, so the same folder gives the same world.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) MapSource::Read(file, names, maps.emplace_back(), types, objects);
  if (objects == nullptr) return;
  // A passage's key puts the party on the entry it names, which the game finds in the world's maps in
  // their order; an entry of another world is asked when the game opens the worlds.
  for (size_t i = 0; i < maps.size(); ++i) {
    for (const auto& keyEntry : maps[i].contents.entries) {
      const std::string target = SDungeonMap::KeyTarget(*keyEntry);
      if (target.empty()) continue;
      // The first map with an entry of that name ends the search, even if a later one has it too.
      // A target that none of the maps holds passes without a question.
      for (size_t j = 0; j < maps.size(); ++j) {
        const auto line = maps[j].entryLineByName.find(target);
        if (line == maps[j].entryLineByName.end()) continue;
        const SMapEntry* arrival = nullptr;
        for (const auto& entry : maps[j].contents.entries)
          if (arrival == nullptr && target == entry->GetName()) arrival = entry.get();
        // `arrival` is set by now, since entryLineByName holds the names of this map's own
        // entries. A fault is reported at the arrival's line, with the key's file and line at the
        // end of the message.
        const std::string fault = maps[j].PartyFault(arrival->x, arrival->y);
        if (!fault.empty())
          throw std::runtime_error(files[j].string() + ":" + std::to_string(line->second) + ": entry " +
                                   target + " puts the party at (" + std::to_string(arrival->x) + ", " +
                                   std::to_string(arrival->y) + "), " + fault +
                                   ": it is the arrival of entry " + keyEntry->GetName() + " (" +
                                   files[i].filename().string() + ":" +
                                   std::to_string(maps[i].entryLineByName.at(keyEntry->GetName())) + ")");
        break;
      }
    }
  }
}

// Call it once the maps are read and writer.header.version is set: the name tables are copied here
// and the map records built at once. The function for the maps chunk holds `this` instead, so this
// object must live on unchanged until the writer has run it.
void WorldMaps::AddTo(WorldRecordWriter& writer) {
  auto table = [](uint8_t tag, const std::vector<std::string>& list) {
    return [tag, list](ChunkRecords& out) { out.AddBytes(MapRecords::LocalTable(tag, list)); };
  };
  writer.SetChunk(WorldChunk::kLocalMapObjects, table('C', names.objects));
  writer.SetChunk(WorldChunk::kLocalItemTypes, table('D', names.items));
  writer.SetChunk(WorldChunk::kLocalMonsterTypes, table('E', names.monsters));
  writer.SetChunk(WorldChunk::kLocalMediaVariants, table('F', names.variants));
  SDungeonWorld world;
  names.FillWorld(world);
  const int version = writer.header.version;
  // The maps record: no world defaults, then each map's record base and header, its whole
  // area stored.
  writer.SetChunk(WorldChunk::kMaps, [this](ChunkRecords& out) {
    out.Add([&](SArchive& a) {
      a.SerializeTag(SDungeonWorld::kMapsTag);
      uint16_t none = 0;
      a.SerializeShort(none);
      a.SerializeShort(none);
      uint8_t count = static_cast<uint8_t>(maps.size());
      a.SerializeByte(count);
      // Each map's block takes five numbers, so the third map's records start at kFirstMapRecord +
      // 10. The loop that adds the records counts in the same steps; if the two differ, a header
      // points at another map's records.
      uint16_t base = kFirstMapRecord;
      for (MapSource& map : maps) {
        a.SerializeShort(base);
        base = uint16_t(base + 5);
        a.SerializeTag(SDungeonMap::kHeaderTag);
        std::string title = map.title.empty() ? map.name : map.title;
        a.SerializeString(title);
        a.SerializeString(map.name);
        uint16_t flags = uint16_t(map.flags | (map.surface ? SDungeonMap::kFlagSurfaceTile : 0) |
                                  (map.snow ? SDungeonMap::kSlowRain : 0));
        uint16_t colour = 0;
        uint8_t distance = 100, byteE = map.weather;
        a.SerializeShort(flags);
        // Older versions hold one colour and distance; from kFirstFogVersion on another pair comes
        // before it and two colours after it.
        if (out.version >= SDungeonMap::kFirstFogVersion) {
          a.SerializeShort(colour);
          a.SerializeByte(distance);
        }
        a.SerializeShort(colour);
        a.SerializeByte(distance);
        if (out.version >= SDungeonMap::kFirstFogVersion) {
          a.SerializeShort(colour);
          a.SerializeShort(colour);
        }
        if (out.version >= SDungeonMap::kFirstByteEVersion) a.SerializeByte(byteE);
        // Two zeros, then width and height: the grid starts at the map's corner, so grid positions
        // are map positions.
        uint8_t area[4] = {0, 0, static_cast<uint8_t>(map.contents.area.width),
                           static_cast<uint8_t>(map.contents.area.height)};
        for (uint8_t& value : area) a.SerializeByte(value);
        if (out.version >= SDungeonMap::kFirstDefaultsVersion)
          for (uint16_t& value : map.defaults) a.SerializeShort(value);
      }
    });
  });
  uint16_t base = kFirstMapRecord;
  for (MapSource& map : maps) {
    // Runs `write` on a new archive at once and gives the writer a copy of the bytes, so what
    // `write` refers to need not outlive the call.
    auto record = [&](uint16_t id, const std::function<void(SArchive&)>& write) {
      SArchive archive(nullptr);
      archive.BeginWrite();
      write(archive);
      writer.AddRecord(id, {archive.GetBuffer(), archive.GetBuffer() + archive.GetSize()});
    };
    if (map.surface) {
      // A surface tile's cells are found through a record of offsets, one per stored cell.
      SArchive cells(nullptr), offsets(nullptr);
      cells.BeginWrite();
      offsets.BeginWrite();
      // Both are filled in one pass, because each offset is the size of `cells` at that moment.
      MapRecords::WriteSurfaceCells(cells, offsets, map.contents, version);
      writer.AddRecord(base, {cells.GetBuffer(), cells.GetBuffer() + cells.GetSize()});
      writer.AddRecord(uint16_t(base + 1), {offsets.GetBuffer(), offsets.GetBuffer() + offsets.GetSize()});
    } else {
      // A dungeon has no offsets: base + 1 gets no record, and the later ones keep the same places
      // as in a surface map.
      record(base, [&](SArchive& a) { MapRecords::SerializeCells(a, map.contents, world, version); });
    }
    record(base + 2, [&](SArchive& a) { MapRecords::SerializeMonsters(a, map.contents, world, version); });
    record(base + 3, [&](SArchive& a) { MapRecords::SerializeEntries(a, map.contents, version); });
    record(base + 4, [&](SArchive& a) { MapRecords::SerializePiles(a, map.contents, version); });
    base = uint16_t(base + 5);
  }
}

}  // namespace OrvaneTools
