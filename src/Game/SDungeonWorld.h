#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Preferences.h"
#include "Game/SDungeonMap.h"

class PdbFile;
struct PdbRecord;
class PdbWriter;
class SArchive;
class SItemType;
class SMapObject;
class SMapObjects;
class SMediaObject;
class SMediaStore;
class SMediaVariant;
class SMonsterType;
class SGame;
class SMapEntry;
class SMonster;
class SSaveManager;
struct SWorldFileEntry;
class SWorldList;

// A loaded world: its id, title and maps.
class SDungeonWorld {
 public:
  // The world state record's tag.
  static constexpr uint8_t kStateTag = 'V';

  SDungeonWorld();
  ~SDungeonWorld();

  // --- Loading a whole world ---
  // Reads the world from its database, which it keeps: the header, every chunk in order into the
  // game's shared tables, the local tables, the maps record with each map's header, and each map's
  // record block. Every failure is fatal; answers true.
  bool Load(SGame* owner, std::unique_ptr<PdbFile> file);
  // The same for a database the caller hands over afterwards (it must stay where it is).
  bool Load(SGame* owner, PdbFile& file);
  // The world loader in the world list's reader form.
  static void Reader(SGame* owner, PdbFile& file, SDungeonWorld& world);
  // The surface tile at (x, y), tiles counted from 1.
  SDungeonMap* FindMapAt(int x, int y) const;
  // The surface tile dx, dy tiles from the current map (fatal when that is not a surface tile);
  // null past the top or left edge, for a tile the world lacks, or for a name without tile numbers.
  SDungeonMap* FindNeighbourMap(int dx, int dy) const;
  // The first entry of that name in the maps in order, with its map (and the monster of the entry).
  SMapEntry* FindEntry(const char* name, SDungeonMap** map) const;
  SMapEntry* FindEntryAndMonster(const char* name, SMonster** monster, SDungeonMap** map) const;
  // A new day: the entries' marks of what was done today go.
  void ClearEntryMarks();
  void SetCurrentMap(SDungeonMap* map) { currentMap = map; }
  // The party's absolute surface cell from its cell (x, y) in the map window of the given border.
  void SetPartyPosition(const SDungeonMap& map, int x, int y, int32_t time, int border);

  static constexpr uint8_t kMapsTag = 1;
  static constexpr int kWorldMapNameVersion = 131;

  SGame* game = nullptr;
  std::unique_ptr<PdbFile> database;
  int32_t headerValue = 0;
  uint8_t headerByteA = 1;
  uint8_t headerByteB = 40;
  std::string furtherText;
  std::vector<std::unique_ptr<PdbRecord>> keptRecords;
  SMapObject* defaultFloorObject = nullptr;
  SMediaVariant* defaultFloorTexture = nullptr;

  // Reads the header record 3999: id, title, kinds and the surface; a missing record or a wrong tag is
  // fatal. Answers true.
  bool ReadInfo(PdbFile& database);
  // The scan's reader of a found database: its header into the entry's title, world id and kinds.
  // A header that is missing, damaged or names no four-character id gives false, never a fatal
  // report: a stranger's file among the resources must not stop the game.
  static bool ReadFileInfo(SGame* owner, PdbFile& database, SWorldFileEntry& entry);

  // Writes the world's own state record under the number and one record per map under the numbers
  // that follow; false when a number would pass the 16-bit record ids.
  bool SaveState(PdbWriter& writer, SArchive& archive, uint32_t recordNumber, SSaveManager& saveManager);
  // Restores the world and its maps; listed maps the world no longer has are skipped, but for one another
  // world holds now, which takes the state unless it kept one of its own.
  void LoadState(PdbFile& database, SArchive& archive, int version, uint16_t recordNumber,
                 SSaveManager& saveManager);
  // Reads the world's records as LoadState does, every listed map included, and changes nothing:
  // false when a record is missing or damaged, with the record and the damage in `failure`.
  // With the loaded world, its maps are checked as they would take their states and names it lacks
  // are passed over. The names of the maps the world's record lists, in order, go to `maps`.
  static bool CheckState(PdbFile& database, int version, uint16_t recordNumber, SSaveManager& saveManager,
                         const SDungeonWorld* world = nullptr, std::string* failure = nullptr,
                         std::vector<std::string>* maps = nullptr);
  // A world's state lists its own maps; a later version of the world may have dropped some or moved
  // them to another world, but a list that names none of the maps of a world that has some, and one of
  // another opened world, is that world's: then what the list holds ("lists the map "x" of the world
  // "y""), else empty.
  static std::string ForeignMap(const std::vector<std::string>& listed, const SDungeonWorld& world,
                                const SWorldList* worlds);
  // The map of another opened world that takes the saved state of a map this world listed and no
  // longer has (a later version moved it there); null when none has it, or when that world's own record
  // in the save lists it too.
  SDungeonMap* MovedMap(const std::string& name, const SSaveManager& saveManager) const;
  // The names of the maps a saved world's record lists, in order; false when the record is missing or
  // damaged (its check says how).
  static bool ListedMaps(PdbFile& database, int version, uint16_t recordNumber,
                         std::vector<std::string>& names);
  // The world id as text.
  std::string IdText() const;
  // The first map of that exact name, or null.
  SDungeonMap* FindMap(const char* name) const;

  // The widest border a map window puts round its tile: the party can stand that far beyond the
  // surface's edge, where no tile lies.
  static constexpr int32_t kLargestBorder = Preferences::kLargestDrawDistance;

  char id[4] = {0, 0, 0, 0};
  std::string title;
  std::vector<std::unique_ptr<SDungeonMap>> maps;
  SDungeonMap* currentMap = nullptr;
  uint8_t startLocation = 1;  // the world kind: 1, 2 or another value
  uint8_t version = 0;
  uint8_t secondKind = 0;
  uint16_t surfaceWidth = 0;
  uint16_t surfaceHeight = 0;
  std::string surfacePrefix;
  // The party on the world map and the game minute it was placed there.
  int32_t partyX = 0;
  int32_t partyY = 0;
  int32_t partyTime = 0;
  // The world map: the world's own picture (owned), else the media-store picture of that name.
  std::unique_ptr<SMediaObject> worldMapPicture;
  std::string worldMapName;

  // The local index tables: the world's own 16-bit numbers for shared records. Entry 0 stands for
  // none and stays null, as does an entry whose record is gone.
  std::vector<SMapObject*> localMapObjects;        // 'C'
  std::vector<SItemType*> localItemTypes;          // 'D'
  std::vector<SMonsterType*> localMonsterTypes;    // 'E'
  std::vector<SMediaVariant*> localMediaVariants;  // 'F'

  // Builds the arrays from local map-object and variant numbers to table indexes, once the world's
  // chunks are read, so cells translate without searching the shared tables.
  void BuildLocalIndexes(const SMapObjects& objects, const SMediaStore& store);
  // The table index of a local number read from the archive's record: 0xFFFF for 0, an empty entry
  // or a record the table lacks; a number past the local table is fatal, naming the record.
  uint16_t MapObjectIndex(uint16_t number, const SArchive& archive) const;
  uint16_t MediaVariantIndex(uint16_t number, const SArchive& archive) const;
  // The monster type of a local number; null for 0, an empty entry or a number past the table.
  SMonsterType* LocalMonsterType(uint16_t number) const;

  std::vector<uint16_t> mapObjectIndexes;

  // What one of the world's chunks added to a shared table: the positions [first, end) and the record
  // that holds them, or the first of one record each. The names these records carry are looked up once
  // every world of the game is open, as play looks them up then (SWorldNames).
  struct Added {
    size_t first = 0;
    size_t end = 0;
    uint32_t record = 0;
    bool recordEach = false;
    // The record of the element at a position of the table.
    uint32_t RecordOf(size_t position) const {
      return record + (recordEach ? uint32_t(position - first) : 0);
    }
  };
  // `races` covers the rows of the race table when the world's chunk changed them.
  Added races, pictures, abilities, diseases, itemPictures, animations, itemClasses, itemTypes, mapObjects,
      looks, monsterTypes, faces, npcTypes, spells, scenes, skies, spellEffects, interiors;

 private:
  // The header's fields from an archive attached to record 3999.
  void SerializeHeader(SArchive& archive);
  void LoadWorldMap(PdbFile& file, uint32_t& cursor, SArchive& archive);
  void LoadMaps(PdbFile& file, uint32_t& cursor, SArchive& archive);

 public:
  std::vector<uint16_t> mediaVariantIndexes;
};
