/*
 * Loads one map of a world from its database records, checks it and hands its contents to the
 * exploration window. LoadHeader gives the size and the stored area, LoadRecords reads entries,
 * monsters and piles, and CheckCells tests them against the stored cells. In play,
 * LoadDungeonCells or LoadSurfaceTile applies the reset rule, reads the cells and places what the
 * map holds, through window offsets that later placements share. Entries, monsters, piles and
 * effect lists refer to one another by one-byte ids.
 */
#include "Game/SDungeonMap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/SArchive.h"
#include "Core/View/ViewMonster.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEntryIdentity.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffect.h"
#include "Game/SMonsterEffectList.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"

namespace {

// The least bytes one element of each world list takes, for checking counts against the record.
constexpr uint32_t kMinimumMonsterSize = 7;
constexpr uint32_t kMinimumEntrySize = 7;
constexpr uint32_t kMinimumPileSize = 5;

}  // namespace

// A null name counts as the empty one, so a caller that passes null matches effects stored without
// a name.
bool SDungeonMap::SameName(const std::string& a, const char* b) {
  return a == (b != nullptr ? b : "");
}

// The explored bits are sized here from the starting width and height, and again in LoadHeader
// once the real size is known.
SDungeonMap::SDungeonMap(SGame* owner, SDungeonWorld* parent) : game(owner), world(parent) {
  AllocExploredBits();
}

SDungeonMap::~SDungeonMap() = default;

// Compares the map's name, not its title, and returns the first match. Null maps in the list are
// passed over.
SDungeonMap* SDungeonMap::FindByName(const std::vector<SDungeonMap*>& maps, const char* name) {
  if (name == nullptr) return nullptr;
  for (SDungeonMap* map : maps) {
    if (map != nullptr && map->name == name) return map;
  }
  return nullptr;
}

// A host set on the map itself comes before the game's. The result is null when there is neither,
// so callers test it.
SExplorationHost* SDungeonMap::Exploration() const {
  if (exploration != nullptr) return exploration;
  return game != nullptr ? game->Exploration() : nullptr;
}

// Text for error messages. The source of the state is added when there is one, so a fault can be
// traced to a save and not just to the world file.
std::string SDungeonMap::Describe() const {
  std::string text = "map \"" + name + "\" of \"" + (database != nullptr ? database->GetName() : "") + "\"";
  if (!stateSource.empty()) text += ", its state read from \"" + stateSource + "\"";
  return text;
}

// Must not return: callers such as ReadDungeonCells use the tested pointer straight after the
// check.
void SDungeonMap::Fatal(int line, const char* what) const {
  FATAL_ERROR_DETAIL("Game/SDungeonMap", line, "%s in %s", what, Describe().c_str());
}

// --- World records -----------------------------------------------------------------------------

namespace {

// Number 0 means none; other numbers index the table directly. With a table of 5 elements, 1 to 4
// are accepted and 5 is already fatal.
template <class T>
T* Local(const std::vector<T*>& table, uint16_t number, const SArchive& archive, const char* what) {
  if (number == 0) return nullptr;
  if (number >= table.size())
    FATAL_ERROR_DETAIL("Game/SDungeonMap", 180, "%s number %u is not in the local table in \"%s\"", what,
                       unsigned(number), archive.GetRecordName().c_str());
  return table[number];
}

// A save finds entries, monsters and piles by their ids: the game could not take back the save of a
// map that gives one id twice, or none.
void RequireIdOnce(bool (&seen)[256], uint8_t id, int code, const char* kind, const char* noun,
                   uint32_t number, const std::string& map, const std::string& record) {
  // The id is one byte, so 256 flags cover all values. The element number in the message counts
  // from 1, as the callers pass i + 1.
  if (id == 0 || seen[id]) {
    const std::string what =
        id == 0 ? "the id 0" : "the id " + std::to_string(id) + " of " + noun + " before it";
    FATAL_ERROR_DETAIL("Game/SDungeonMap", code, "%s %u of map \"%s\" has %s in \"%s\"", kind,
                       unsigned(number), map.c_str(), what.c_str(), record.c_str());
  }
  seen[id] = true;
}

}  // namespace

// Reads the fields in the order of the record, with the version deciding which are there; a field
// read out of turn would shift all that follow. The size, the default objects and the explored
// bits are settled afterwards, from what was read.
void SDungeonMap::LoadHeader(SArchive& archive, int worldVersion) {
  archive.SerializeTag(kHeaderTag);
  archive.SerializeString(title);
  archive.SerializeString(name);
  archive.SerializeShort(flags);
  if (worldVersion >= kFirstFogVersion) {
    archive.SerializeShort(fogColour);
    archive.SerializeByte(fogDistance);
  }
  archive.SerializeShort(mapFogColour);
  archive.SerializeByte(mapFogDistance);
  // The version is tested again here because an older world has no fog of its own and copies the
  // map fog, which has been read only by now.
  if (worldVersion >= kFirstFogVersion) {
    archive.SerializeShort(colourA);
    archive.SerializeShort(colourB);
  } else {
    fogColour = mapFogColour;
    fogDistance = mapFogDistance;
  }
  if (worldVersion >= kFirstByteEVersion) archive.SerializeByte(byteE);
  archive.SerializeByte(areaX);
  archive.SerializeByte(areaY);
  archive.SerializeByte(areaW);
  archive.SerializeByte(areaH);
  if (worldVersion >= kFirstDefaultsVersion) {
    uint16_t numbers[4] = {0, 0, 0, 0};
    // All four numbers are read before any is looked up, and also without a world, so that the
    // archive stands behind them in either case.
    for (uint16_t& number : numbers) archive.SerializeShort(number);
    if (world != nullptr) {
      floorObject = Local(world->localMapObjects, numbers[0], archive, "Map object");
      floorTexture = Local(world->localMediaVariants, numbers[1], archive, "Media variant");
      ceilingObject = Local(world->localMapObjects, numbers[2], archive, "Map object");
      ceilingTexture = Local(world->localMediaVariants, numbers[3], archive, "Media variant");
    }
  }
  // Set before the area check below, which compares the stored rectangle with it.
  width = height = IsSurfaceTile() ? kSurfaceSize : kDungeonSize;
  // A map loaded into a game without its own floor (or a dungeon without its own ceiling) takes
  // the first wall texture.
  if (world != nullptr && game != nullptr &&
      (floorObject == nullptr || (ceilingObject == nullptr && !IsSurfaceTile()))) {
    SMapObject* texture = game->mapObjects.FindFirstTexture();
    if (texture == nullptr)
      FATAL_ERROR_DETAIL(
          "Game/SDungeonMap", 182,
          "Map \"%s\" has no %s of its own and no world opened so far a wall texture, in \"%s\"",
          name.c_str(), floorObject == nullptr ? "floor" : "ceiling", archive.GetRecordName().c_str());
    // Filled in one by one: a map that lacks just its ceiling keeps its own floor.
    if (floorObject == nullptr) floorObject = texture;
    if (ceilingObject == nullptr && !IsSurfaceTile()) ceilingObject = texture;
  }
  // Cells outside the map would be written past the window's grids.
  if (areaX + areaW > width || areaY + areaH > height)
    FATAL_ERROR_DETAIL("Game/SDungeonMap", 181,
                       "Map \"%s\" stores cells (%u, %u, %u, %u) outside its %dx%d in \"%s\"", name.c_str(),
                       unsigned(areaX), unsigned(areaY), unsigned(areaW), unsigned(areaH), width, height,
                       archive.GetRecordName().c_str());
  // Sized again for the final width and height; this also marks the whole map unexplored.
  AllocExploredBits();
}

// The records lie at fixed distances from recordBase: cells at 0, tile offsets at 1, monsters at
// 2, entries at 3 and piles at 4. Entries are read before monsters, because LoadMonsters looks up
// the entry each monster names. A missing record leaves its list as it was.
void SDungeonMap::LoadRecords(PdbFile& file, SArchive& archive, int worldVersion) {
  database = &file;
  version = worldVersion;
  if (IsSurfaceTile()) offsetsRecord = file.ReadRecord(static_cast<uint16_t>(recordBase + 1));
  entriesRecord = file.ReadRecord(static_cast<uint16_t>(recordBase + 3));
  if (entriesRecord != nullptr) {
    archive.AttachRecord(*entriesRecord);
    LoadEntries(archive, worldVersion);
  }
  // Kept for the townsperson message at the end; by then the archive may be attached to the piles.
  std::string monstersRecord;
  if (std::unique_ptr<PdbRecord> record = file.ReadRecord(static_cast<uint16_t>(recordBase + 2))) {
    archive.AttachRecord(*record);
    monstersRecord = archive.GetRecordName();
    LoadMonsters(archive, worldVersion);
  }
  if (std::unique_ptr<PdbRecord> record = file.ReadRecord(static_cast<uint16_t>(recordBase + 4))) {
    archive.AttachRecord(*record);
    LoadPiles(archive, worldVersion, false);
  }
  // Notes which monsters and piles the world file itself gave, before play adds or removes any.
  // The lists hold ids and types, so later changes to the monsters do not reach them.
  worldMonsters.clear();
  for (const auto& monster : monsters)
    worldMonsters.push_back({monster->id, monster->entryId, monster->pileId, monster->type});
  worldPiles.clear();
  for (const auto& pile : itemPiles) worldPiles.push_back(pile->id);
  // A townsperson trades from its goods pile, which its tile fills when it loads: one the map lacks
  // would end the game there.
  for (const auto& monster : monsters) {
    // A pile id of 0 fails this lookup too, since LoadPiles refuses a pile with that id.
    if (!IsTownsperson(*monster) || FindItemPileById(monster->pileId) != nullptr) continue;
    const std::string what =
        monster->pileId == 0 ? std::string("no goods pile")
                             : "the goods pile " + std::to_string(monster->pileId) + ", which the map lacks,";
    FATAL_ERROR_DETAIL("Game/SDungeonMap", 246, "Townsperson %u of map \"%s\" has %s in \"%s\"",
                       unsigned(monster->id), name.c_str(), what.c_str(), monstersRecord.c_str());
  }
}

// Calls `visit` row by row for the cells of the stored area. Where the cells cannot be read it
// returns without a call, while ReadDungeonCells treats a missing record as fatal. The same cell
// and layer objects serve each call, so a visitor must copy what it wants to keep.
void SDungeonMap::ForEachStoredCell(
    const std::function<void(int x, int y, const SMapCell&, const SMapCellLayer&, const std::string& record)>&
        visit) const {
  if (database == nullptr || world == nullptr || (IsSurfaceTile() && !HasTileOffsets())) return;
  std::unique_ptr<PdbRecord> record = database->ReadRecord(recordBase);
  if (record == nullptr) return;
  SArchive archive(game);
  archive.AttachRecord(*record);
  // A surface tile finds each cell through its offset table. A dungeon's cells follow one another
  // behind a tag, so they must be read completely and in this order.
  const uint8_t* offsets = IsSurfaceTile() ? TileOffsets() : nullptr;
  if (offsets == nullptr) archive.SerializeTag(kCellsTag);
  SMapCell cell;
  SMapCellLayer layer;
  for (int y = areaY; y < areaY + areaH; ++y) {
    for (int x = areaX; x < areaX + areaW; ++x) {
      // A cell is read over a cleared one: what its stream leaves out is none.
      cell.Clear();
      layer.Clear();
      if (offsets != nullptr)
        ReadTileCell(archive, record->size, offsets, x, y, cell, layer);
      else if (cell.Read(archive, *world, version) & SMapCell::kHasLayer)
        layer.Read(archive, *world, version);
      visit(x, y, cell, layer, archive.GetRecordName());
    }
  }
}

// Records which map objects each entry id stands for, refuses centre objects that cannot work
// where they lie, and gathers the cells for CheckPlaces. It needs the entries, monsters and piles
// loaded before it.
void SDungeonMap::CheckCells() {
  entryObjects.clear();
  entryKinds = MakeUnknownKinds();
  // An entry holds the first object whose part of a cell names it; its kind stays unknown where the
  // cells cannot be read.
  bool read = false;
  bool named[256] = {};
  const auto note = [&](uint8_t id, const SMapObject* object) {
    if (id == 0) return;
    // The first naming settles the kind. A later object under the same id is added to entryObjects
    // but leaves the kind alone.
    if (!named[id] && object != nullptr) entryKinds[id] = object->kind;
    named[id] = true;
    const std::pair<uint8_t, const SMapObject*> pair{id, object};
    if (object != nullptr && std::find(entryObjects.begin(), entryObjects.end(), pair) == entryObjects.end())
      entryObjects.push_back(pair);
  };
  std::vector<SMapCell> cells(size_t(width) * size_t(height));
  ForEachStoredCell([&](int x, int y, const SMapCell& cell, const SMapCellLayer& layer,
                        const std::string& record) {
    // The first cell that arrives proves the cells readable, so the kinds change from unknown to
    // none. Ids that no cell names keep that value.
    if (!read) entryKinds.fill(kNoMapObject);
    read = true;
    const SMapObject* centre = cell.GetSection3Object();
    const char* fault = centre != nullptr ? centre->CentreFault(FindEntryById(cell.section3Entry) != nullptr,
                                                                cell.GetSection4Object() != nullptr)
                                          : nullptr;
    // The layer is tried only when the cell itself has no fault. `centre` then moves to the
    // layer's object, so the message names the object at fault.
    if (fault == nullptr && (centre = layer.GetSection3Object()) != nullptr)
      fault = centre->LayerCentreFault(layer.GetSection1Object() != nullptr);
    if (fault != nullptr)
      FATAL_ERROR_DETAIL("Game/SDungeonMap", 248, "Map object \"%s\" at (%d, %d) of map \"%s\" %s, in \"%s\"",
                         centre->GetName() != nullptr ? centre->GetName() : "", x, y, name.c_str(), fault,
                         record.c_str());
    // The order decides which object counts as first within a cell: its centre, its four sides,
    // then the same parts of the layer.
    note(cell.section3Entry, cell.GetSection3Object());
    for (int side = 0; side < 4; ++side) note(cell.sideEntry[side], cell.GetSideObject(side));
    note(layer.section3Entry, layer.GetSection3Object());
    for (int side = 0; side < 4; ++side) note(layer.sideEntry[side], layer.GetSideObject(side));
    // Copied, because the visited cell is overwritten by the next one. Cells outside the stored
    // area stay as constructed.
    cells[size_t(y) * size_t(width) + size_t(x)] = cell;
  });
  if (read) CheckPlaces(cells);
}

// Checks that monsters, piles and the places where the party arrives are not in rock, outside the
// stored area or on something that blocks. Monsters come first, since they and the entries mark
// the piles they hold before the piles are judged.
void SDungeonMap::CheckPlaces(const std::vector<SMapCell>& cells) const {
  const auto recordName = [&](int offset) {
    return database->GetName() + " record " + std::to_string(recordBase + offset);
  };
  // Indexes without a range test, so x must be below width and y below height.
  const auto cellAt = [&](int x, int y) -> const SMapCell& {
    return cells[size_t(y) * size_t(width) + size_t(x)];
  };
  // Indexed by pile id. Holders without a pile mark index 0, which no loaded pile has.
  bool held[256] = {};
  for (const auto& monster : monsters) {
    const std::string fault = RockFault(cellAt(monster->x, monster->y), monster->x, monster->y);
    if (!fault.empty())
      FATAL_ERROR_DETAIL("Game/SDungeonMap", 249,
                         "Monster %u of map \"%s\" stands at (%d, %d), %s, in \"%s\"", unsigned(monster->id),
                         name.c_str(), monster->x, monster->y, fault.c_str(), recordName(2).c_str());
    held[monster->pileId] = true;
  }
  for (const auto& entry : entries) held[entry->pileId] = true;
  for (const auto& pile : itemPiles) {
    // A pile without a position lies nowhere on the map, so there is no cell to test.
    if (pile->x == SMapBounds::kNone) continue;
    // A pile an entry or a monster holds is reached through its holder; one that lies loose is taken
    // from its cell, where the party stands.
    const std::string fault = held[pile->id] ? (IsStoredCell(pile->x, pile->y) ? std::string() : BeyondText())
                                             : RockFault(cellAt(pile->x, pile->y), pile->x, pile->y);
    if (!fault.empty())
      FATAL_ERROR_DETAIL("Game/SDungeonMap", 250,
                         "Item pile %u of map \"%s\" lies at (%d, %d), %s, in \"%s\"", unsigned(pile->id),
                         name.c_str(), int(pile->x), int(pile->y), fault.c_str(), recordName(4).c_str());
  }
  // The party is put on the cell of an entry by its name (the new game's start, a prison's way in or
  // out, a town's portal) or as the target of a passage's key.
  for (const auto& entry : entries) {
    // Null means that the name makes the entry no arrival; a key may still lead to it, which the
    // loops below find out.
    const char* how = ArrivalByName(name, flags, entry->GetName() != nullptr ? entry->GetName() : "");
    if (how != nullptr) CheckArrival(*entry, how, &cells, EntriesRecordName());
  }
  // The worlds whose keys are searched: those in the game's list, or this map's own when there is
  // no game.
  std::vector<SDungeonWorld*> opened;
  if (game != nullptr)
    for (const auto& each : game->worldList.worlds) opened.push_back(each.get());
  else if (world != nullptr)
    opened.push_back(world);
  for (SDungeonWorld* keyWorld : opened) {
    for (const auto& keyMap : keyWorld->maps) {
      for (const auto& keyEntry : keyMap->entries) {
        const std::string target = KeyTarget(*keyEntry);
        SDungeonWorld* targetWorld = target.empty() ? nullptr : TargetWorld(target);
        SDungeonMap* holder = nullptr;
        // FindEntry also reports, through `holder`, the map in which the target lies.
        const SMapEntry* arrival =
            targetWorld != nullptr ? targetWorld->FindEntry(target.c_str(), &holder) : nullptr;
        if (arrival == nullptr) continue;
        // Into this map from any world opened so far; from this map into a world opened before, whose
        // own check came before this map's keys.
        const bool into = holder == this;
        // A key to another map of the same world is left out here; it counts as `into` when that
        // map runs its own check.
        const bool outOf = keyMap.get() == this && targetWorld != world;
        if (!into && !outOf) continue;
        const char* keyName = keyEntry->GetName() != nullptr ? keyEntry->GetName() : "";
        const std::string how = "the arrival of entry " + std::to_string(keyEntry->id) + " \"" + keyName +
                                "\" of map \"" + keyMap->name + "\"";
        // The world opening now is refused: its record, the arrival's or the key's, is named.
        holder->CheckArrival(*arrival, how, into ? &cells : nullptr, EntriesRecordName());
      }
    }
  }
}

// Ends the game if the entry would put the party where it cannot stand. `how` says what leads
// there, and `record` names the record to blame. `cells` may be null for a map checked from
// outside, which then reads its own.
void SDungeonMap::CheckArrival(const SMapEntry& entry, const std::string& how,
                               const std::vector<SMapCell>* cells, const std::string& record) const {
  if (entry.x == SMapBounds::kNone) return;
  // Declared outside the block because `cells` may point at it until the end of the method.
  std::vector<SMapCell> read;
  if (cells == nullptr) {
    // Asked first because ReadStoredCells is fatal for a dungeon without its cell record, while a
    // map without cells just has nothing to test here.
    if (!HasStoredCells()) return;
    read = ReadStoredCells();
    cells = &read;
  }
  const std::string fault = PartyFault((*cells)[size_t(entry.y) * size_t(width) + entry.x], entry.x, entry.y);
  if (fault.empty()) return;
  FATAL_ERROR_DETAIL("Game/SDungeonMap", 252,
                     "Entry %u \"%s\" of map \"%s\" puts the party at (%d, %d), %s: it is %s, in \"%s\"",
                     unsigned(entry.id), entry.GetName() != nullptr ? entry.GetName() : "", name.c_str(),
                     int(entry.x), int(entry.y), fault.c_str(), how.c_str(), record.c_str());
}

// Built from the number instead of taken from an archive, since none is attached when the places
// are checked. With a recordBase of 100 it names record 103.
std::string SDungeonMap::EntriesRecordName() const {
  return database->GetName() + " record " + std::to_string(recordBase + 3);
}

// With a game, the target text decides the world. Without one there is no list to search, so this
// map's own world is used whatever the target says.
SDungeonWorld* SDungeonMap::TargetWorld(const std::string& target) const {
  if (game != nullptr) return game->worldList.FindWorld(target.c_str());
  return world;
}

// Returns the words that follow "it is" in CheckArrival's message, or null. The start must match
// the whole name and the prison entries match by their endings; the town portal needs the town
// flag and the map's name with the suffix behind it.
const char* SDungeonMap::ArrivalByName(const std::string& mapName, uint16_t mapFlags,
                                       const std::string& entryName) {
  if (entryName == SGame::kStartEntryName) return "the new game's start";
  if (entryName.ends_with(kJailEntrySuffix)) return "a prison's way in";
  if (entryName.ends_with(std::string(kJailMapSuffix) + kJailExitSuffix)) return "a prison's way out";
  if ((mapFlags & kFlagTown) != 0 && entryName == mapName + kTownPortalSuffix)
    return "the town portal's arrival";
  return nullptr;
}

// An entry's key text holds a target and a question. SplitTarget parts them and just the target is
// returned, empty when the entry has no key.
std::string SDungeonMap::KeyTarget(const SMapEntry& entry) {
  std::string target, question;
  if (entry.names != nullptr && entry.names->npcKey != nullptr)
    SMapObject::SplitTarget(entry.names->npcKey, target, question);
  return target;
}

// Reads the tag, the next free id and a 16-bit count, then the entries. LoadMonsters depends on
// this list, so it must run first.
void SDungeonMap::LoadEntries(SArchive& archive, int worldVersion) {
  archive.SerializeTag(kEntriesTag);
  archive.SerializeByte(nextEntryId);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // Tests the count before anything is built from it: 10 entries need at least 70 bytes.
  archive.CheckCount(count, kMinimumEntrySize);
  entries.clear();
  bool seen[256] = {};
  for (uint16_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<SMapEntry>();
    entry->Serialize(archive, worldVersion, Bounds());
    RequireIdOnce(seen, entry->id, 247, "Map entry", "an entry", i + 1, name, archive.GetRecordName());
    // A second entry of a name loads: whatever finds an entry by its name finds the first.
    entries.push_back(std::move(entry));
  }
}

// Unlike the entries, the monsters store a 32-bit count and put it before the next id. `world`
// must be set, since each monster is read against its tables.
void SDungeonMap::LoadMonsters(SArchive& archive, int worldVersion) {
  // Clears through this method and not just the list, so that effect lists do not pass to new
  // monsters with the same ids.
  DeleteAllMonsters();
  uint32_t count = 0;
  archive.SerializeUInt(count);
  archive.SerializeByte(nextMonsterId);
  archive.CheckCount(count, kMinimumMonsterSize);
  bool seen[256] = {};
  for (uint32_t i = 0; i < count; ++i) {
    auto monster = std::make_unique<SMonster>();
    monster->Serialize(archive, worldVersion, *world, Bounds());
    RequireIdOnce(seen, monster->id, 244, "Monster", "a monster", i + 1, name, archive.GetRecordName());
    if (monster->entryId != 0) {
      const SMapEntry* entry = FindEntryById(monster->entryId);
      if (entry == nullptr)
        FATAL_ERROR_DETAIL("Game/SDungeonMap", 243,
                           "Monster %u names entry %u, which the map lacks, in \"%s\"", unsigned(monster->id),
                           unsigned(monster->entryId), archive.GetRecordName().c_str());
      // The monster has been read by now, so leaving it out does not disturb the next one. A
      // respawn reads the monsters again but not the entries, and so a monster whose entry is dead
      // does not come back.
      if (entry->flags & SMapEntry::kFlagDead) continue;
    }
    // Marks it as the world's own; DetachMonster takes the mark away when the monster leaves.
    monster->worldPlaced = true;
    monsters.push_back(std::move(monster));
  }
}

// Restocking keeps a persistent pile that still exists: the player's changes to it stay.
void SDungeonMap::LoadPiles(SArchive& archive, int worldVersion, bool restock) {
  uint16_t count = 0;
  archive.SerializeShort(count);
  uint8_t storedNext = 1;
  // Read in both cases to keep the archive in step. On a restock the value is dropped, because the
  // map's own counter may already be further on.
  archive.SerializeByte(storedNext);
  if (!restock) nextPileId = storedNext;
  archive.CheckCount(count, kMinimumPileSize);
  bool seen[256] = {};
  for (uint16_t i = 0; i < count; ++i) {
    auto pile = std::make_unique<SItemList>();
    pile->Serialize(archive, worldVersion, Bounds());
    RequireIdOnce(seen, pile->id, 245, "Item pile", "a pile", i + 1, name, archive.GetRecordName());
    if (world != nullptr) pile->ResolveLootSpecs(world->localItemTypes, archive.GetRecordName());
    // Decided after the pile has been read, for the next one starts right behind it. The pile just
    // read is then thrown away.
    if (restock && (pile->flags & SItemList::kFlagPersistent) && FindItemPileById(pile->id) != nullptr)
      continue;
    pile->worldPlaced = true;
    itemPiles.push_back(std::move(pile));
  }
}

// Puts monsters and piles back as the world file has them. All monsters go, while persistent piles
// stay with their contents. A map without a database ends up with no monsters and just those
// piles.
void SDungeonMap::RespawnFromWorldFile() {
  DeleteAllMonsters();
  // Done before the file is read, so that a restocked pile does not meet an old one of the same
  // id.
  std::erase_if(itemPiles, [](const std::unique_ptr<SItemList>& pile) {
    return (pile->flags & SItemList::kFlagPersistent) == 0;
  });
  if (database == nullptr) return;
  SArchive archive(game);
  if (std::unique_ptr<PdbRecord> record = database->ReadRecord(static_cast<uint16_t>(recordBase + 2))) {
    archive.AttachRecord(*record);
    LoadMonsters(archive, version);
  }
  if (std::unique_ptr<PdbRecord> record = database->ReadRecord(static_cast<uint16_t>(recordBase + 4))) {
    archive.AttachRecord(*record);
    LoadPiles(archive, version, true);
  }
}

// --- Entries ----------------------------------------------------------------------------------

SMapEntry* SDungeonMap::FindEntryById(uint8_t id) const {
  // Id 0 stands for no entry, as in a monster or cell that names none.
  if (id == 0) return nullptr;
  for (const auto& entry : entries)
    if (entry->id == id) return entry.get();
  return nullptr;
}

// An exact comparison that returns the first match in list order. Entries without a name are
// passed over.
SMapEntry* SDungeonMap::FindEntryByName(const char* text) const {
  if (text == nullptr) return nullptr;
  for (const auto& entry : entries) {
    const char* entryName = entry->GetName();
    if (entryName != nullptr && std::strcmp(entryName, text) == 0) return entry.get();
  }
  return nullptr;
}

// --- Monsters ---------------------------------------------------------------------------------

SMonster* SDungeonMap::FindMonsterById(uint8_t id, int* index) const {
  // `index` is written only on a match, and it holds just until a monster is added or erased.
  for (size_t i = 0; i < monsters.size(); ++i) {
    if (monsters[i]->id == id) {
      if (index != nullptr) *index = static_cast<int>(i);
      return monsters[i].get();
    }
  }
  return nullptr;
}

// Returns the first monster that names the entry. Loaded entries have ids above 0, so monsters
// without an entry do not match them.
SMonster* SDungeonMap::FindMonsterOfEntry(const SMapEntry& entry, int* index) const {
  for (size_t i = 0; i < monsters.size(); ++i) {
    if (monsters[i]->entryId == entry.id) {
      if (index != nullptr) *index = static_cast<int>(i);
      return monsters[i].get();
    }
  }
  return nullptr;
}

namespace {

// Counts 1..254 in order; from 255 on, the lowest id nothing uses. The count steps over ids in use:
// a counter stored in a world or a save may lag behind the ids it came with, and a second pile or
// monster of a taken id would be the first one to every lookup.
template <class List>
uint8_t NextId(uint8_t& counter, const List& list) {
  bool used[256] = {};
  // Marks 0 as taken, so it is not given out as an id and can stand for failure.
  used[0] = true;
  for (const auto& element : list) used[element->id] = true;
  while (counter != 255) {
    // With the counter at 5 and ids 5 and 6 in use, the loop passes both, returns 7 and leaves the
    // counter at 8.
    const uint8_t id = counter++;
    if (!used[id]) return id;
  }
  for (int id = 1; id <= 255; ++id)
    if (!used[id]) return static_cast<uint8_t>(id);
  // All 255 ids are in use; callers take 0 as failure.
  return 0;
}

}  // namespace

uint8_t SDungeonMap::NextMonsterId() {
  return NextId(nextMonsterId, monsters);
}

// Returns null for a null type, when the monster ids are used up, or when a townsperson can get no
// pile. The monster joins the list last, so a failed spawn leaves none behind.
SMonster* SDungeonMap::SpawnMonster(const SMonsterType* type, int x, int y) {
  if (type == nullptr) return nullptr;
  const uint8_t id = NextMonsterId();
  if (id == 0) return nullptr;
  auto monster = std::make_unique<SMonster>();
  monster->type = type;
  monster->id = id;
  monster->hitPoints = monster->MaxHitPoints();
  monster->flags = SMonster::kFlagAggressionFromType;
  monster->x = x;
  monster->y = y;
  // A townsperson must have a goods pile from the start, since loading its surface tile without
  // one is fatal.
  if (type->category == SMonsterType::kCategoryPerson) {
    SItemList* goods = NewItemPile();
    if (goods == nullptr) return nullptr;
    monster->pileId = goods->id;
  }
  monsters.push_back(std::move(monster));
  // The map keeps ownership. The pointer stays good when the list grows, as only the unique_ptrs
  // move.
  return monsters.back().get();
}

// Gives a townsperson a pile if its own cannot be found, and replaces a pile id that leads
// nowhere. True means nothing is lacking; false means that no pile id was left.
bool SDungeonMap::EnsureGoods(SMonster& monster) {
  if (!IsTownsperson(monster) || FindItemPileById(monster.pileId) != nullptr) return true;
  SItemList* goods = NewItemPile();
  if (goods == nullptr) return false;
  monster.pileId = goods->id;
  return true;
}

void SDungeonMap::RemoveScriptMonsters(const SMonsterType* type) {
  // Runs from the end, so that erasing an element does not shift one still to be visited.
  for (size_t i = monsters.size(); i-- > 0;) {
    if (monsters[i]->type == type && (monsters[i]->flags & SMonster::kFlagCreatedByScript)) {
      DeleteMonsterEffects(monsters[i]->id);
      monsters.erase(monsters.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Hands the monster over to the caller, who owns it from then on. Its effect list stays here under
// its id; DetachMonsterEffects fetches that separately.
std::unique_ptr<SMonster> SDungeonMap::DetachMonster(const SMonster* monster) {
  for (auto it = monsters.begin(); it != monsters.end(); ++it) {
    if (it->get() == monster) {
      std::unique_ptr<SMonster> detached = std::move(*it);
      monsters.erase(it);
      // Wherever it goes, it is no longer the one its world placed here.
      detached->worldPlaced = false;
      return detached;
    }
  }
  return nullptr;
}

void SDungeonMap::DeleteMonster(uint8_t id) {
  int index = 0;
  SMonster* monster = FindMonsterById(id, &index);
  if (monster == nullptr) return;
  // Copied now, because the erase below destroys the monster.
  const uint8_t pileId = monster->pileId;
  DeleteMonsterEffects(id);
  monsters.erase(monsters.begin() + index);
  if (pileId != 0) DeleteItemPile(pileId);
}

// The effect lists are keyed by id, so they go first, while the ids can still be read. Item piles
// are left to the caller.
void SDungeonMap::DeleteAllMonsters() {
  for (const auto& monster : monsters) DeleteMonsterEffects(monster->id);
  monsters.clear();
}

// --- Item piles -------------------------------------------------------------------------------

SItemList* SDungeonMap::FindItemPileById(uint8_t id, int* index) const {
  for (size_t i = 0; i < itemPiles.size(); ++i) {
    if (itemPiles[i]->id == id) {
      if (index != nullptr) *index = static_cast<int>(i);
      return itemPiles[i].get();
    }
  }
  return nullptr;
}

uint8_t SDungeonMap::NextItemPileId() {
  return NextId(nextPileId, itemPiles);
}

// Makes an empty pile that belongs to the map, or returns null when the ids are used up.
SItemList* SDungeonMap::NewItemPile() {
  const uint8_t id = NextItemPileId();
  // A pile with id 0 could never be found or saved.
  if (id == 0) return nullptr;
  auto pile = std::make_unique<SItemList>();
  pile->id = id;
  // The counter is the host's and not the map's, so maps that share a host do not give one serial
  // twice.
  if (SExplorationHost* host = Exploration()) pile->serial = ++host->pileSerial;
  itemPiles.push_back(std::move(pile));
  return itemPiles.back().get();
}

// An id that no pile has is ignored.
void SDungeonMap::DeleteItemPile(uint8_t id) {
  int index = 0;
  if (FindItemPileById(id, &index) != nullptr) itemPiles.erase(itemPiles.begin() + index);
}

// --- Cells ------------------------------------------------------------------------------------

void SDungeonMap::ApplyResetRule() {
  const uint32_t now = Exploration() != nullptr ? Exploration()->gameMinutes : 0;
  // A last visit of 0 means the map has not been entered, so the first visit does not respawn. The
  // sum is taken in 64 bits because it could wrap in 32. Exactly kResetMinutes is not enough; one
  // minute more is.
  if (lastVisit != 0 && uint64_t(lastVisit) + kResetMinutes < now) RespawnFromWorldFile();
  lastVisit = now;
}

// An entry holds its monster back until it is released. Monsters that are not free are not placed
// in the window.
bool SDungeonMap::IsFree(const SMonster& monster) const {
  if (monster.entryId == 0) return true;
  const SMapEntry* entry = FindEntryById(monster.entryId);
  return entry == nullptr || (entry->flags & SMapEntry::kFlagReleased);
}

bool SDungeonMap::IsTownsperson(const SMonster& monster) const {
  return monster.type != nullptr && monster.type->category == SMonsterType::kCategoryPerson;
}

// A townsperson's goods come from its type's loot list; any other pile from its own.
void SDungeonMap::GenerateLoot(SItemList& pile, bool fromMonsterType, const SMonster* monster) {
  // The flag makes loot a matter of one roll, so coming back to a map does not fill its piles
  // again.
  if (pile.flags & SItemList::kFlagLootGenerated) return;
  if (game != nullptr) {
    if (!fromMonsterType)
      game->GenerateLoot(pile.lootSpecs, pile);
    else if (monster != nullptr && monster->type != nullptr)
      game->GenerateLoot(monster->type->loot.lootSpecs, pile);
  }
  // Set even when there was no game or type to roll from, so the pile counts as settled after the
  // first call.
  pile.flags |= SItemList::kFlagLootGenerated;
}

// Turns map coordinates into window coordinates with the offsets of the last load, and does
// nothing without a host.
void SDungeonMap::PlaceMonsterAt(SMonster& monster) {
  if (SExplorationHost* host = Exploration())
    host->PlaceMonster(monster, *this, monster.x + windowOffsetX, monster.y + windowOffsetY);
}

void SDungeonMap::PlacePileAt(SItemList& pile) {
  if (SExplorationHost* host = Exploration())
    host->PlaceItemList(pile, *this, pile.x + windowOffsetX, pile.y + windowOffsetY);
}

// The far edges are excluded: an area at 4 with a width of 10 holds columns 4 to 13.
bool SDungeonMap::IsStoredCell(int x, int y) const {
  return x >= areaX && y >= areaY && x < areaX + areaW && y < areaY + areaH;
}

// A map without a database has no stored area to respect, so all cells within its size count as
// held.
bool SDungeonMap::HoldsCell(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return database == nullptr || IsStoredCell(x, y);
}

// Distance is counted in steps along rows and columns. On a tie the cell met first in row order
// wins: from (5, 5), the cell (5, 4) beats (4, 5). `x` and `y` are left alone when nothing fits.
bool SDungeonMap::FindNearestStoredCell(int fromX, int fromY, const std::function<bool(int, int)>& fits,
                                        int& x, int& y) const {
  int best = -1;
  for (int cy = areaY; cy < areaY + areaH; ++cy)
    for (int cx = areaX; cx < areaX + areaW; ++cx) {
      const int distance = std::abs(cx - fromX) + std::abs(cy - fromY);
      // The distance is compared first, so `fits` is asked just about cells that would improve the
      // result.
      if ((best < 0 || distance < best) && fits(cx, cy)) {
        best = distance;
        x = cx;
        y = cy;
      }
    }
  return best >= 0;
}

bool SDungeonMap::IsCentreBlocking(const SMapCell& cell) const {
  const SMapObject* centre = cell.GetSection3Object();
  if (centre == nullptr) return false;
  const SMapEntry* entry = FindEntryById(cell.section3Entry);
  // An object whose entry is not yet released does not stand there, so it blocks nothing.
  if (entry != nullptr && (entry->flags & SMapEntry::kFlagReleased) == 0) return false;
  return centre->IsBlocking(entry);
}

namespace {

// A walk-through object is a person's kind (4) with this flag.
constexpr uint8_t kWalkThroughKind = 4;
constexpr uint16_t kWalkThroughFlag = 0x8000;
constexpr uint8_t kWallKind = 5;

std::string Quoted(const SMapObject& object) {
  return std::string("\"") + (object.GetName() != nullptr ? object.GetName() : "") + "\"";
}

}  // namespace

// A wall object laid as the floor stands for solid rock.
bool SDungeonMap::IsSolidFloor(const SMapObject* floor) {
  return floor != nullptr && floor->kind == kWallKind;
}

// Such an object opens a way through rock, but just while its entry says it is present.
bool SDungeonMap::IsWalkThrough(const SMapObject* centre, const SMapEntry* centreEntry) {
  return centre != nullptr && centre->kind == kWalkThroughKind && (centre->flags & kWalkThroughFlag) != 0 &&
         SMapEntry::IsPresent(centreEntry);
}

// Returns an empty text if the party can stand there, else a clause to follow the coordinates in a
// message. A walk-through object lifts the fault of a solid floor, after which the centre is still
// tested for blocking.
std::string SDungeonMap::PartyFault(const SMapObject* floor, const SMapObject* centre,
                                    const SMapEntry* centreEntry) {
  if (IsSolidFloor(floor) && !IsWalkThrough(centre, centreEntry))
    return "where the wall " + Quoted(*floor) + " is laid as the floor";
  if (centre != nullptr && SMapEntry::IsPresent(centreEntry) && centre->IsBlocking(centreEntry))
    return "where " + Quoted(*centre) + " blocks";
  return std::string();
}

// Milder than PartyFault, as it judges what holds whatever state the entries reach. A walk-through
// object counts without being present, and an object with an entry is not blamed for blocking.
std::string SDungeonMap::RockFault(const SMapObject* floor, const SMapObject* centre, bool centreHasEntry) {
  // With an entry, the walk-through object can be present.
  if (IsSolidFloor(floor) &&
      !(centre != nullptr && centre->kind == kWalkThroughKind && (centre->flags & kWalkThroughFlag) != 0))
    return "where the wall " + Quoted(*floor) + " is laid as the floor";
  // An object that needs an entry to say whether it blocks is refused without one by its centre fault.
  if (centre != nullptr && !centreHasEntry && centre->CentreFault(false, true) == nullptr &&
      centre->IsBlocking(nullptr))
    return "where " + Quoted(*centre) + " blocks";
  return std::string();
}

std::string SDungeonMap::PartyFault(const SMapCell& cell, int x, int y) const {
  // Asked first, because a cell outside the stored area was not read and says nothing about the
  // place.
  if (!IsStoredCell(x, y)) return BeyondText();
  return PartyFault(cell.GetSection1Object(), cell.GetSection3Object(), FindEntryById(cell.section3Entry));
}

std::string SDungeonMap::RockFault(const SMapCell& cell, int x, int y) const {
  if (!IsStoredCell(x, y)) return BeyondText();
  return RockFault(cell.GetSection1Object(), cell.GetSection3Object(),
                   FindEntryById(cell.section3Entry) != nullptr);
}

// Tells whether ReadStoredCells has something to read. The record is fetched for the test and
// dropped again.
bool SDungeonMap::HasStoredCells() const {
  if (database == nullptr || (IsSurfaceTile() && !HasTileOffsets())) return false;
  return database->ReadRecord(recordBase) != nullptr;
}

// Both arrays must hold width times height elements. Everything is cleared first, since the stored
// area may be smaller than the map and the cells around it must come out empty.
void SDungeonMap::ReadDungeonCells(SMapCell* cells, SMapCellLayer* layers) const {
  std::unique_ptr<PdbRecord> record =
      database != nullptr ? database->ReadRecord(recordBase) : std::unique_ptr<PdbRecord>();
  if (record == nullptr) Fatal(1105, "The cell record is missing");
  SArchive archive(game);
  archive.AttachRecord(*record);
  archive.SerializeTag(kCellsTag);
  for (int i = 0; i < width * height; ++i) {
    cells[i].Clear();
    layers[i].Clear();
  }
  for (int y = areaY; y < areaY + areaH; ++y) {
    for (int x = areaX; x < areaX + areaW; ++x) {
      const int at = y * width + x;
      // The returned flags say whether a layer follows in the stream. It has to be read when it
      // does, or the next cell would start in the wrong place.
      if (cells[at].Read(archive, *world, version) & SMapCell::kHasLayer)
        layers[at].Read(archive, *world, version);
    }
  }
}

// The record needs 2 bytes in front and 2 for each stored cell: an area of 32 by 32 takes at least
// 2050.
bool SDungeonMap::HasTileOffsets() const {
  return offsetsRecord != nullptr && offsetsRecord->size >= 2 + uint32_t(areaW) * areaH * 2;
}

const uint8_t* SDungeonMap::TileOffsets() const {
  if (!HasTileOffsets()) Fatal(930, "The cell offset record is missing or too short");
  return offsetsRecord->data.get() + 2;
}

// Reads one cell of a surface tile wherever it lies in the record, so cells may be asked for in
// any order. (x, y) must lie in the stored area, because the slot is counted from its corner.
void SDungeonMap::ReadTileCell(SArchive& archive, uint32_t recordSize, const uint8_t* offsets, int x, int y,
                               SMapCell& cell, SMapCellLayer& layer) const {
  // For an area at (2, 3) that is 10 wide, cell (4, 5) is slot 2 x 10 + 2 = 22, and its offset
  // takes bytes 44 and 45.
  const uint32_t slot = uint32_t(y - areaY) * areaW + uint32_t(x - areaX);
  // The low byte comes first: 0x34 followed by 0x12 gives 0x1234.
  const uint32_t offset = offsets[slot * 2] | offsets[slot * 2 + 1] << 8;
  if (offset >= recordSize) Fatal(931, "A cell offset lies outside the cell record");
  archive.Seek(offset);
  const uint16_t flagWord = cell.Read(archive, *world, version);
  // These slots belong to what is placed in the window, so a freshly read cell starts with none.
  cell.occupantSlots = 0;
  cell.pileSlot = 0;
  if (flagWord & SMapCell::kHasLayer)
    layer.Read(archive, *world, version);
  else
    layer.Clear();
}

// The reset rule comes first, so that renewed monsters and piles are the ones placed. The cells
// are read before anything is put on them.
void SDungeonMap::LoadDungeonCells(SMapCell* cells, SMapCellLayer* layers) {
  if (IsSurfaceTile()) FATAL_ERROR("Game/SDungeonMap", 1104);
  ApplyResetRule();
  ReadDungeonCells(cells, layers);
  // A dungeon lies at the window's origin, so map and window coordinates agree. The offsets must
  // be set before the placements, which add them.
  windowOffsetX = windowOffsetY = 0;
  // The looks of the monsters placed here, with their sounds, are marked by the window's resource step.
  for (const auto& monster : monsters)
    if (IsFree(*monster)) PlaceMonsterAt(*monster);
  // Piles without a position get their loot too, since they are reached through the monster or
  // entry that holds them.
  for (const auto& pile : itemPiles) GenerateLoot(*pile, false, nullptr);
  for (const auto& pile : itemPiles)
    if (pile->x != SMapBounds::kNone) PlacePileAt(*pile);
}

// Copies a rectangle of the tile into a square window of windowSize cells a side. Several tiles
// can share one window, so just the cells of the destination rectangle are written.
void SDungeonMap::LoadSurfaceTile(int srcX, int srcY, int cw, int ch, int dstX, int dstY, SMapCell* cells,
                                  SMapCellLayer* layers, int windowSize) {
  if (!IsSurfaceTile()) FATAL_ERROR("Game/SDungeonMap", 928);
  // The caller's rectangle must lie in the tile and its destination in the window.
  if (srcX < 0 || srcY < 0 || cw < 0 || ch < 0 || srcX + cw > width || srcY + ch > height || dstX < 0 ||
      dstY < 0 || dstX + cw > windowSize || dstY + ch > windowSize)
    FATAL_ERROR("Game/SDungeonMap", 929);
  ApplyResetRule();
  // Added to a map coordinate, this gives the window's. With srcX 20 and dstX 0 it is -20, and map
  // column 25 lands in window column 5.
  windowOffsetX = dstX - srcX;
  windowOffsetY = dstY - srcY;
  std::unique_ptr<PdbRecord> record =
      database != nullptr ? database->ReadRecord(recordBase) : std::unique_ptr<PdbRecord>();
  if (record == nullptr) {
    // Nothing stored: every cell of the rectangle is cleared, so no other map's cells stay behind.
    for (int y = srcY; y < srcY + ch; ++y)
      for (int x = srcX; x < srcX + cw; ++x) {
        const int at = (y + windowOffsetY) * windowSize + x + windowOffsetX;
        cells[at].Clear();
        layers[at].Clear();
      }
    // Returns before the monsters and piles, so a tile without cells places nothing.
    return;
  }
  const uint8_t* offsets = TileOffsets();
  SArchive archive(game);
  archive.AttachRecord(*record);
  for (int y = srcY; y < srcY + ch; ++y) {
    for (int x = srcX; x < srcX + cw; ++x) {
      const int at = (y + windowOffsetY) * windowSize + x + windowOffsetX;
      // The rectangle may reach beyond the stored area, where the offset table has no slot.
      if (!IsStoredCell(x, y)) {
        cells[at].Clear();
        layers[at].Clear();
        continue;
      }
      ReadTileCell(archive, record->size, offsets, x, y, cells[at], layers[at]);
    }
  }
  auto inSource = [&](int x, int y) { return x >= srcX && y >= srcY && x < srcX + cw && y < srcY + ch; };
  for (const auto& monster : monsters) {
    if (!IsFree(*monster)) continue;
    // Townspeople get their goods wherever they stand in the tile, but they are not placed here;
    // PlaceNpcMonstersInRect and PlaceScheduledNpcsInRect do that.
    if (IsTownsperson(*monster)) {
      SItemList* goods = FindItemPileById(monster->pileId);
      if (goods == nullptr)
        FATAL_ERROR_DETAIL("Game/SDungeonMap", 1012, "Townsperson %u has no goods pile in %s",
                           unsigned(monster->id), Describe().c_str());
      GenerateLoot(*goods, true, monster.get());
      continue;
    }
    if (inSource(monster->x, monster->y)) PlaceMonsterAt(*monster);
  }
  // Must follow the loop above: goods piles bear the generated flag by now and keep the loot of
  // their owner's type.
  for (const auto& pile : itemPiles) GenerateLoot(*pile, false, nullptr);
  for (const auto& pile : itemPiles)
    if (pile->x != SMapBounds::kNone && inSource(pile->x, pile->y)) PlacePileAt(*pile);
}

// The rectangle is in map coordinates with its far edges excluded. The placement uses the offsets
// of the last load, so the tile must have been loaded into the window before.
void SDungeonMap::PlaceNpcMonstersInRect(int x, int y, int w, int h) {
  for (const auto& monster : monsters) {
    if (!IsTownsperson(*monster) || !IsFree(*monster)) continue;
    if (monster->x >= x && monster->y >= y && monster->x < x + w && monster->y < y + h)
      PlaceMonsterAt(*monster);
  }
}

// As above, but just for those IsAbroadAtNight lets through.
void SDungeonMap::PlaceScheduledNpcsInRect(int x, int y, int w, int h) {
  for (const auto& monster : monsters) {
    if (!IsTownsperson(*monster) || !IsFree(*monster)) continue;
    if (!IsAbroadAtNight(*monster)) continue;
    if (monster->x >= x && monster->y >= y && monster->x < x + w && monster->y < y + h)
      PlaceMonsterAt(*monster);
  }
}

// Looks up the person by the name in the monster's type. Anything lacking on the way, from the
// game to the person, counts as not abroad.
bool SDungeonMap::IsAbroadAtNight(const SMonster& monster) const {
  if (game == nullptr || monster.type == nullptr || monster.type->npcName == nullptr) return false;
  const SNpcType* npc = game->npcTypes.Find(monster.type->npcName);
  return npc != nullptr && (npc->byteB & SNpcType::kOpenAtNight) != 0;
}

// --- Explored bitmap --------------------------------------------------------------------------

void SDungeonMap::AllocExploredBits() {
  // One bit for each cell, in rows of whole bytes, all starting at 0.
  explored.assign(static_cast<size_t>(RowBytes() * height), 0);
}

bool SDungeonMap::IsCellExplored(int x, int y) const {
  if (!Bounds().Contains(x, y)) return false;
  // Cell (10, 3) is bit 2 of byte 1 in row 3: 10 / 8 = 1 with remainder 2. MarkCellExplored uses
  // the same layout.
  return (explored[static_cast<size_t>(y * RowBytes() + x / 8)] >> (x % 8)) & 1;
}

// Cells outside the map are ignored, so a caller may mark a circle of sight that reaches over the
// edge.
void SDungeonMap::MarkCellExplored(int x, int y) {
  if (!Bounds().Contains(x, y)) return;
  explored[static_cast<size_t>(y * RowBytes() + x / 8)] |= static_cast<uint8_t>(1 << (x % 8));
}

// Returns 0 for a map not visited or with nothing explored, 1 when all cells are explored and 2
// when some are.
uint8_t SDungeonMap::GetExploredState() const {
  if (lastVisit == 0) return 0;
  bool any = false, all = true;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (IsCellExplored(x, y))
        any = true;
      else
        all = false;
    }
  if (!any) return 0;
  return all ? 1 : 2;
}

// Returns the whole map's cells, with those outside the stored area left empty. The layers are
// read as well, because both readers fill them, and are then dropped.
std::vector<SMapCell> SDungeonMap::ReadStoredCells() const {
  std::vector<SMapCell> cells(size_t(width) * size_t(height));
  std::vector<SMapCellLayer> layers(cells.size());
  if (!IsSurfaceTile()) {
    ReadDungeonCells(cells.data(), layers.data());
    return cells;
  }
  std::unique_ptr<PdbRecord> record =
      database != nullptr ? database->ReadRecord(recordBase) : std::unique_ptr<PdbRecord>();
  // A surface tile without a cell record gives empty cells, while the dungeon reader above ends
  // the game for the same lack.
  if (record == nullptr) return cells;
  const uint8_t* offsets = TileOffsets();
  SArchive archive(game);
  archive.AttachRecord(*record);
  for (int y = areaY; y < areaY + areaH; ++y)
    for (int x = areaX; x < areaX + areaW; ++x)
      ReadTileCell(archive, record->size, offsets, x, y, cells[size_t(y) * width + x],
                   layers[size_t(y) * width + x]);
  return cells;
}

// --- Monster effects --------------------------------------------------------------------------

SMonsterEffectList* SDungeonMap::AddMonsterEffectList(uint8_t id) {
  // Does not look for a list of the same id, so callers make sure first that there is none.
  auto list = std::make_unique<SMonsterEffectList>();
  list->monsterId = id;
  effectLists.push_back(std::move(list));
  return effectLists.back().get();
}

SMonsterEffectList* SDungeonMap::FindMonsterEffects(uint8_t id) const {
  for (const auto& list : effectLists)
    if (list->monsterId == id) return list.get();
  return nullptr;
}

// Hands the list to the caller, for a monster that leaves the map; AttachMonsterEffects takes it
// in elsewhere. Null when the monster has no effects.
std::unique_ptr<SMonsterEffectList> SDungeonMap::DetachMonsterEffects(uint8_t id) {
  for (auto it = effectLists.begin(); it != effectLists.end(); ++it) {
    if ((*it)->monsterId == id) {
      std::unique_ptr<SMonsterEffectList> list = std::move(*it);
      effectLists.erase(it);
      return list;
    }
  }
  return nullptr;
}

void SDungeonMap::AttachMonsterEffects(std::unique_ptr<SMonsterEffectList> list) {
  if (list == nullptr) return;
  // One list per monster: a list of the same id already here is replaced.
  DeleteMonsterEffects(list->monsterId);
  effectLists.push_back(std::move(list));
}

void SDungeonMap::DeleteMonsterEffects(uint8_t id) {
  // The detached list is destroyed at the end of the scope; with no list there is nothing to do.
  std::unique_ptr<SMonsterEffectList> list = DetachMonsterEffects(id);
}

SMonsterEffect* SDungeonMap::FindMonsterEffect(uint8_t id, uint8_t kind, uint8_t key,
                                               const char* effectName) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return nullptr;
  for (const auto& effect : list->effects)
    if (effect->kind == kind && effect->key == key && SameName(effect->name, effectName)) return effect.get();
  return nullptr;
}

// Effects with the same kind, key and name do not add up: the stronger replaces the weaker, and at
// equal strength the longer one stays. Against strength 5 for 10 turns, 3 for 50 changes nothing,
// 5 for 20 extends it to 20, and 8 for 2 takes over with both its values.
void SDungeonMap::AddMonsterEffect(uint8_t id, int16_t strength, uint32_t duration, uint8_t kind, uint8_t key,
                                   const char* effectName) {
  SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) list = AddMonsterEffectList(id);
  if (SMonsterEffect* effect = FindMonsterEffect(id, kind, key, effectName)) {
    if (effect->strength < strength || (effect->strength == strength && effect->duration < duration)) {
      effect->strength = strength;
      effect->duration = duration;
    }
    return;
  }
  auto effect = std::make_unique<SMonsterEffect>();
  effect->effectClass = SMonsterEffect::kClassTimed;
  effect->strength = strength;
  effect->duration = duration;
  effect->kind = kind;
  effect->key = key;
  effect->name = effectName != nullptr ? effectName : "";
  list->effects.push_back(std::move(effect));
}

// Removes the timed effects of the kind under all keys and names. The list stays even if it
// becomes empty, which DescribeMonsterEffects allows for.
void SDungeonMap::RemoveMonsterEffectKind(uint8_t id, uint8_t kind) {
  if (SMonsterEffectList* list = FindMonsterEffects(id))
    std::erase_if(list->effects, [kind](const std::unique_ptr<SMonsterEffect>& effect) {
      return effect->effectClass == SMonsterEffect::kClassTimed && effect->kind == kind;
    });
}

int SDungeonMap::SumMonsterEffect(uint8_t id, uint8_t kind) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return 0;
  int sum = 0;
  // Kept apart from the sum, because strengths can be 0 or cancel out and the effect is still
  // there.
  bool any = false;
  for (const auto& effect : list->effects) {
    if (effect->effectClass != SMonsterEffect::kClassTimed || effect->kind != kind) continue;
    sum += effect->strength;
    any = true;
  }
  // Stun, paralysis and blindness are states: present or not.
  if (kind == 27 || kind == 28 || kind == 39) return any ? 1 : 0;
  return sum;
}

// Adds decoded strengths, where SumMonsterEffect adds raw ones, and takes in the effects that the
// monster's diseases bring. Effects bound to a name are left out in both cases.
int SDungeonMap::SumMonsterEffectBonus(uint8_t id, uint8_t kind, uint8_t key) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return 0;
  int sum = 0;
  for (const auto& effect : list->effects) {
    if (effect->effectClass == SMonsterEffect::kClassDisease) {
      // A disease effect holds just a name; its parts are looked up in the game's table each time.
      // One that is not found adds nothing.
      const SDiseaseType* disease = game != nullptr ? game->diseaseTypes.Find(effect->name.c_str()) : nullptr;
      if (disease == nullptr) continue;
      for (int i = 0; i < disease->effects.entries.Size(); ++i) {
        const SEnchantment* part = disease->effects.entries[i];
        if (part->type == kind && part->key == key && part->name == nullptr)
          sum += SMonsterEffect::Decode(part->strength);
      }
    } else if (effect->effectClass == SMonsterEffect::kClassTimed && effect->kind == kind &&
               effect->key == key && effect->name.empty()) {
      sum += SMonsterEffect::Decode(effect->strength);
    }
  }
  return sum;
}

int SDungeonMap::GetMonsterPoison(uint8_t id) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return 0;
  int sum = 0;
  for (const auto& effect : list->effects)
    if (effect->effectClass == SMonsterEffect::kClassTimed && effect->kind == SMonsterEffect::kKindPoison)
      sum += effect->strength;
  return sum;
}

// A null disease asks whether the monster has any at all.
bool SDungeonMap::MonsterHasDisease(uint8_t id, const SDiseaseType* disease) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return false;
  for (const auto& effect : list->effects) {
    if (effect->effectClass != SMonsterEffect::kClassDisease) continue;
    if (disease == nullptr || SameName(effect->name, disease->name.name)) return true;
  }
  return false;
}

// A monster has a disease once at most. The effect stores the name alone, and as it is not of the
// timed class TickMonsterEffects does not run it out.
void SDungeonMap::AddMonsterDisease(uint8_t id, const SDiseaseType& disease) {
  if (MonsterHasDisease(id, &disease)) return;
  SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) list = AddMonsterEffectList(id);
  auto effect = std::make_unique<SMonsterEffect>();
  effect->effectClass = SMonsterEffect::kClassDisease;
  effect->name = disease.name.name != nullptr ? disease.name.name : "";
  list->effects.push_back(std::move(effect));
}

// One erase is enough, since AddMonsterDisease lets no second one of the name in. The method
// returns at once because the erase invalidates the iterator.
void SDungeonMap::RemoveMonsterDisease(uint8_t id, const SDiseaseType& disease) {
  SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return;
  for (auto it = list->effects.begin(); it != list->effects.end(); ++it) {
    if ((*it)->effectClass == SMonsterEffect::kClassDisease && SameName((*it)->name, disease.name.name)) {
      list->effects.erase(it);
      return;
    }
  }
}

// Poison acts before the durations are counted down, so it still hurts on its last turn. The loss
// is taken once per call, however many turns pass.
void SDungeonMap::TickMonsterEffects(uint8_t id, uint32_t turns) {
  SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return;
  SMonster* monster = FindMonsterById(id);
  const int poison = GetMonsterPoison(id);
  if (poison != 0 && monster != nullptr) {
    // Poison does not kill: at 20 hit points a poison of 8 leaves 12, while at 8 or fewer it
    // leaves 1.
    monster->hitPoints = static_cast<int16_t>(monster->hitPoints <= poison ? 1 : monster->hitPoints - poison);
    // Keeps the low five flag bits, clears the upper three and then sets the highest.
    monster->flags = static_cast<uint8_t>((monster->flags & 0x1F) | 0x80);
    const int size = poison >= 60 ? 100 : poison <= 10 ? 50 : 50 + 2 * (poison - 10);
    if (SExplorationHost* host = Exploration())
      host->MarkMonsterSprite(monster->displaySlot, ViewMonster::kPoisonMark, size, "bres_poisonbleed");
    monster->actionTimer = static_cast<uint32_t>(8 * (game != nullptr ? game->tickPeriod : 0) + 1);
  }
  // Runs backwards because expired effects are erased on the way.
  for (size_t i = list->effects.size(); i-- > 0;) {
    SMonsterEffect& effect = *list->effects[i];
    // A duration of 0 marks an effect without an end, which stays until it is removed.
    if (effect.effectClass != SMonsterEffect::kClassTimed || effect.duration == 0) continue;
    // Unsigned, so it is held at 0 and not allowed to wrap: 3 turns left less 5 gives 0.
    effect.duration = effect.duration < turns ? 0 : effect.duration - turns;
    if (effect.duration != 0) continue;
    // Read before the erase, which destroys the effect the reference points to.
    const bool wasParalysis = effect.kind == SMonsterEffect::kKindParalysis;
    list->effects.erase(list->effects.begin() + static_cast<std::ptrdiff_t>(i));
    // Free again: the monster leaves its paralysed picture.
    if (wasParalysis && monster != nullptr && monster->type != nullptr)
      monster->type->UpdateSprite(*this, *monster);
  }
}

namespace {

// The name of each kind's own effect, as the information lines show it.
const char* KindLabel(uint8_t kind) {
  // Skills, attributes, poison and paralysis have no case here because DescribeMonsterEffects
  // words them itself. A kind without a label gives an empty text.
  switch (kind) {
    case 5:
      return "Maximum health";
    case 8:
      return "Maximum health of the undead";
    case 10:
      return "Maximum mana";
    case 11:
      return "Armour";
    case 20:
      return "Carrying capacity";
    case 58:
      return "Workmanship";
    case 15:
      return "Poison resistance";
    case 16:
      return "Paralysis resistance";
    case 18:
      return "Creature trait";
    case 22:
      return "Magic resistance";
    case 33:
      return "Disease resistance";
    case 36:
      return "Magic power";
    case 38:
      return "Melee damage";
    case 17:
      return "Resistance to";
    case 27:
      return "Cursed";
    case 39:
      return "Spell shield";
    default:
      return "";
  }
}

// Only exactly 1 is singular; 0 gives "0 turns".
std::string Turns(uint32_t duration) {
  return std::to_string(duration) + (duration == 1 ? " turn" : " turns");
}

std::string TurnsLeft(uint32_t duration) {
  return std::to_string(duration) + (duration == 1 ? " turn left" : " turns left");
}

std::string Signed(int value, bool percent) {
  char text[24];
  // The sign is written for positive values too: 5 becomes "+5", or "+5%" as a percentage.
  std::snprintf(text, sizeof(text), percent ? "%+d%%" : "%+d", value);
  return text;
}

}  // namespace

// Appends to `text` and does not clear it. Each line ends with a carriage return, and a missing
// list reads the same as an empty one.
void SDungeonMap::DescribeMonsterEffects(uint8_t id, std::string& text) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr || list->effects.empty()) {
    text += "\rNo active effects\r";
    return;
  }
  // Null when the disease is unknown or has no name to show; the callers below then leave the
  // whole line out.
  auto diseaseName = [this](const std::string& key) -> const char* {
    const SDiseaseType* disease = game != nullptr ? game->diseaseTypes.Find(key.c_str()) : nullptr;
    return disease != nullptr && disease->displayName != nullptr ? disease->displayName : nullptr;
  };
  text += "\r";
  for (const auto& effect : list->effects) {
    const SMonsterEffect& e = *effect;
    if (e.effectClass == SMonsterEffect::kClassDisease) {
      if (const char* shown = diseaseName(e.name)) text += std::string("Disease: ") + shown + "\r";
      continue;
    }
    // Holds the line end as well, so cases that use it add none, while the others write their own
    // ending.
    const std::string when = " (" + Turns(e.duration) + ")\r";
    switch (e.kind) {
      case SMonsterEffect::kKindSkill:
      case SMonsterEffect::kKindAttribute: {
        const char* label = nullptr;
        if (game != nullptr)
          label = e.kind == SMonsterEffect::kKindSkill ? game->skills.GetName(e.key)
                                                       : game->attributes.GetName(e.key);
        text += Signed(e.strength, false) + " " + (label != nullptr ? label : "") + when;
        break;
      }
      // These kinds show their strength as stored; the next group decodes it first and shows a
      // percentage.
      case 5:
      case 8:
      case 10:
      case 11:
      case 20:
      case 58:
        text += Signed(e.strength, false) + " " + KindLabel(e.kind) + when;
        break;
      case 15:
      case 16:
      case 18:
      case 22:
      case 33:
      case 36:
      case 38:
        text += Signed(SMonsterEffect::Decode(e.strength), true) + " " + KindLabel(e.kind) + when;
        break;
      case 17:
        // The effect's name says which disease is resisted, so without a name to show there is no
        // line.
        if (const char* shown = diseaseName(e.name))
          text +=
              Signed(SMonsterEffect::Decode(e.strength), true) + " " + KindLabel(e.kind) + " " + shown + when;
        break;
      case SMonsterEffect::kKindPoison:
        // Shows this effect's own strength. With several poisons each has its line, while a tick
        // takes their sum.
        text += "Poisoned (" + std::to_string(e.strength) + " hit points)\r";
        break;
      case 27:
      case 39:
        text += std::string(KindLabel(e.kind)) + " (" + TurnsLeft(e.duration) + ")\r";
        break;
      case SMonsterEffect::kKindParalysis:
        text += "Paralysed (" + TurnsLeft(e.duration) + ")\r";
        break;
      case 53:
        text += "Drains experience\r";
        break;
      // Kinds not listed above produce no line.
      default:
        break;
    }
  }
}
