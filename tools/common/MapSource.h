#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"
#include "common/MapRecords.h"
#include "common/SourceFields.h"
#include "common/WorldRecordWriter.h"

class SDungeonWorld;

namespace OrvaneTools {

// The monster types a map may place, by name, with their categories: those of its own world and of the
// worlds the game opens before it.
using MonsterCategories = std::map<std::string, uint8_t>;
// The map objects a map may place, by name: those of its own world and of the worlds the game opens
// before it, the first of a name as the game finds it.
using MapObjectsByName = std::map<std::string, const SMapObject*>;

// A world's local index tables as names: number n (from 1) is the name at n - 1.
struct LocalNames {
  std::vector<std::string> objects;   // 'C'
  std::vector<std::string> items;     // 'D'
  std::vector<std::string> monsters;  // 'E'
  std::vector<std::string> variants;  // 'F'

  // The name's number in the table, added at the end on first use; 0 for an empty name or "-".
  static uint16_t Number(std::vector<std::string>& table, const std::string& name);
  // The stand-in type of a monster-type name (named, nothing more), numbered as in `monsters`.
  const SMonsterType* MonsterType(const std::string& name);
  // Makes the world's local tables read the numbers as they stand: objects and variants translate
  // to their own numbers and monster types to the stand-ins.
  void FillWorld(SDungeonWorld& world) const;

  std::deque<SMonsterType> monsterStandIns;
  std::deque<std::string> monsterStandInNames;
};

// One map of a world read from its readable source: the stored area, its cells with the local
// numbers of their objects and textures, its entries, monsters and item piles.
//
//   title TEXT
//   surface                                         (a 21 x 21 surface tile, named prefix + XXYY)
//   area W H                                        (the stored cells, once and before the grid: 1..21
//                                                   on a surface tile, 1..35 below)
//   weather N                                       (0..100 the cloud level of every roll; 255 random)
//   snow                                            (snow falls instead of rain)
//   flags N                                         (the map's flags: 4 forbids attacking)
//   legend CODE PART=OBJECT[/TEXTURE][@ENTRY] ...   (PART: floor, ceiling, centre, wall, side0..side3,
//                                                   overlay0..overlay3, each also as layer.PART;
//                                                   extra=N: the centre's extra byte)
//   (a value in double quotes, key="A TEXT", may hold spaces)
//   grid                                            (then H rows of W codes)
//   entry NAME [state=N] [flags=N] [x=N] [y=N] [pile=ID] [key=TEXT] [program=TEXT]
//   monster TYPE id=N x=N y=N [flags=N] [entry=NAME] [pile=ID]
//   pile ID [x=N] [y=N] [flags=N]
//   loot TYPE|random [count=N] [level=N] [chance=N] [quality=N]   (a loot line of the pile above)
struct MapSource {
  std::string name;
  std::string file;   // the source it was read from
  std::string title;  // the "title" line; the name without one
  bool surface = false;
  uint8_t weather = 255;  // the map's weather byte: 255 rolls the clouds at random
  bool snow = false;
  uint16_t flags = 0;  // the "flags" line, joined with the surface and snow bits
  // The "defaults" line: the map's own floor and ceiling objects and textures, as local numbers
  // (0 = none: the world's first wall texture stands in).
  uint16_t defaults[4] = {};
  MapContents contents;
  // The entries' texts, which the entries point into.
  std::deque<std::string> texts;
  // Each entry's line and the map objects the grid places on it (centres and sides, by name), in the
  // order of the entries: what its key and program are read by.
  struct EntryLine {
    int line = 0;
    std::vector<std::string> objects;
  };
  std::vector<EntryLine> entryLines;
  // With the map objects known: each stored cell's floor and centre objects and the centre's entry id,
  // for asking where the party can stand; and each entry's line, by its name.
  std::vector<const SMapObject*> floorObjects, centreObjects;
  std::vector<uint8_t> centreEntries;
  std::map<std::string, int> entryLineByName;
  // The fields of its lines that the field table knows, each with its line: "map entry", "map monster",
  // "map pile", "map loot" and "map next" by their KEY=VALUE words and (key "") the line's own name,
  // "map legend" by a code's parts, "map defaults" by the default parts.
  struct LineField {
    std::string section, name, key, value;
    int line = 0;
    const SourceFields::Field* row = nullptr;  // the key's row, which the reader found for it
  };
  std::vector<LineField> fields;

  // Why the party cannot stand on the cell, as the game asks it ("" when it can, or when the map objects
  // are not known).
  std::string PartyFault(int x, int y) const;
  // Why a monster or a loose pile cannot be on the cell, likewise.
  std::string RockFault(int x, int y) const;

  // Reads the file; a line it cannot take throws std::runtime_error naming the file and line (so does a
  // key its line does not have, see `fields`), as does anything the game would refuse when it opens the
  // world: an entry, monster or pile outside the map, more entries than ids, with `types`, a person
  // without a goods pile, and with `objects`, a centre its object cannot stand as (a door
  // without an entry, a teleport without its glow), named at its legend line, and a monster or a pile in
  // rock or an entry the party is put on by its name where it cannot stand, named at its line. So do
  // what play would find wrongly: an entry name or a legend code given twice, a legend part given twice,
  // and an entry that the grid holds on cells other than its own. The names it uses join the world's
  // tables.
  static void Read(const std::filesystem::path& file, LocalNames& names, MapSource& map,
                   const MonsterCategories* types = nullptr, const MapObjectsByName* objects = nullptr);
};

// The maps of a world's source folder (every NAME.txt, in name order) with the local tables they fill.
struct WorldMaps {
  // The record base B of the first map; each map takes the five ids from its base.
  static constexpr uint16_t kFirstMapRecord = 6000;

  // With `objects`, an entry a key of the world's maps names, where the party cannot stand, is refused
  // at its line.
  void ReadFolder(const std::filesystem::path& folder, const MonsterCategories* types = nullptr,
                  const MapObjectsByName* objects = nullptr);
  // The local tables' chunks, the maps record and each map's records B+0 (cells), B+1 (a surface
  // tile's cell offsets), B+2, B+3 and B+4.
  void AddTo(WorldRecordWriter& writer);

  LocalNames names;
  std::deque<MapSource> maps;
};

}  // namespace OrvaneTools
