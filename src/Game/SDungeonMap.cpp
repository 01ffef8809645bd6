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
constexpr uint32_t kDungeonMapMinimumSavedEntrySize = 2;
constexpr uint32_t kMinimumSavedMonsterSize = 4;
constexpr uint32_t kMinimumSavedPileSize = 2;
constexpr uint32_t kMinimumSavedListSize = 3;

bool SameName(const std::string& a, const char* b) {
  return a == (b != nullptr ? b : "");
}

}  // namespace

SDungeonMap::SDungeonMap(SGame* owner, SDungeonWorld* parent) : game(owner), world(parent) {
  AllocExploredBits();
}

SDungeonMap::~SDungeonMap() = default;

SDungeonMap* SDungeonMap::FindByName(const std::vector<SDungeonMap*>& maps, const char* name) {
  if (name == nullptr) return nullptr;
  for (SDungeonMap* map : maps) {
    if (map != nullptr && map->name == name) return map;
  }
  return nullptr;
}

SExplorationHost* SDungeonMap::Exploration() const {
  if (exploration != nullptr) return exploration;
  return game != nullptr ? game->Exploration() : nullptr;
}

std::string SDungeonMap::Describe() const {
  std::string text = "map \"" + name + "\" of \"" + (database != nullptr ? database->GetName() : "") + "\"";
  if (!stateSource.empty()) text += ", its state read from \"" + stateSource + "\"";
  return text;
}

void SDungeonMap::Fatal(int line, const char* what) const {
  FATAL_ERROR_DETAIL("Game/SDungeonMap", line, "%s in %s", what, Describe().c_str());
}

// --- World records -----------------------------------------------------------------------------

namespace {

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
  if (id == 0 || seen[id]) {
    const std::string what =
        id == 0 ? "the id 0" : "the id " + std::to_string(id) + " of " + noun + " before it";
    FATAL_ERROR_DETAIL("Game/SDungeonMap", code, "%s %u of map \"%s\" has %s in \"%s\"", kind,
                       unsigned(number), map.c_str(), what.c_str(), record.c_str());
  }
  seen[id] = true;
}

}  // namespace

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
    for (uint16_t& number : numbers) archive.SerializeShort(number);
    if (world != nullptr) {
      floorObject = Local(world->localMapObjects, numbers[0], archive, "Map object");
      floorTexture = Local(world->localMediaVariants, numbers[1], archive, "Media variant");
      ceilingObject = Local(world->localMapObjects, numbers[2], archive, "Map object");
      ceilingTexture = Local(world->localMediaVariants, numbers[3], archive, "Media variant");
    }
  }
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
    if (floorObject == nullptr) floorObject = texture;
    if (ceilingObject == nullptr && !IsSurfaceTile()) ceilingObject = texture;
  }
  // Cells outside the map would be written past the window's grids.
  if (areaX + areaW > width || areaY + areaH > height)
    FATAL_ERROR_DETAIL("Game/SDungeonMap", 181,
                       "Map \"%s\" stores cells (%u, %u, %u, %u) outside its %dx%d in \"%s\"", name.c_str(),
                       unsigned(areaX), unsigned(areaY), unsigned(areaW), unsigned(areaH), width, height,
                       archive.GetRecordName().c_str());
  AllocExploredBits();
}

void SDungeonMap::LoadRecords(PdbFile& file, SArchive& archive, int worldVersion) {
  database = &file;
  version = worldVersion;
  if (IsSurfaceTile()) offsetsRecord = file.ReadRecord(static_cast<uint16_t>(recordBase + 1));
  entriesRecord = file.ReadRecord(static_cast<uint16_t>(recordBase + 3));
  if (entriesRecord != nullptr) {
    archive.AttachRecord(*entriesRecord);
    LoadEntries(archive, worldVersion);
  }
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
  worldMonsters.clear();
  for (const auto& monster : monsters)
    worldMonsters.push_back({monster->id, monster->entryId, monster->pileId, monster->type});
  worldPiles.clear();
  for (const auto& pile : itemPiles) worldPiles.push_back(pile->id);
  // A townsperson trades from its goods pile, which its tile fills when it loads: one the map lacks
  // would end the game there.
  for (const auto& monster : monsters) {
    if (!IsTownsperson(*monster) || FindItemPileById(monster->pileId) != nullptr) continue;
    const std::string what =
        monster->pileId == 0 ? std::string("no goods pile")
                             : "the goods pile " + std::to_string(monster->pileId) + ", which the map lacks,";
    FATAL_ERROR_DETAIL("Game/SDungeonMap", 246, "Townsperson %u of map \"%s\" has %s in \"%s\"",
                       unsigned(monster->id), name.c_str(), what.c_str(), monstersRecord.c_str());
  }
}

void SDungeonMap::ForEachStoredCell(
    const std::function<void(int x, int y, const SMapCell&, const SMapCellLayer&, const std::string& record)>&
        visit) const {
  if (database == nullptr || world == nullptr || (IsSurfaceTile() && !HasTileOffsets())) return;
  std::unique_ptr<PdbRecord> record = database->ReadRecord(recordBase);
  if (record == nullptr) return;
  SArchive archive(game);
  archive.AttachRecord(*record);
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

void SDungeonMap::CheckCells() {
  entryObjects.clear();
  entryKinds = MakeUnknownKinds();
  // An entry holds the first object whose part of a cell names it; its kind stays unknown where the
  // cells cannot be read.
  bool read = false;
  bool named[256] = {};
  const auto note = [&](uint8_t id, const SMapObject* object) {
    if (id == 0) return;
    if (!named[id] && object != nullptr) entryKinds[id] = object->kind;
    named[id] = true;
    const std::pair<uint8_t, const SMapObject*> pair{id, object};
    if (object != nullptr && std::find(entryObjects.begin(), entryObjects.end(), pair) == entryObjects.end())
      entryObjects.push_back(pair);
  };
  std::vector<SMapCell> cells(size_t(width) * size_t(height));
  ForEachStoredCell([&](int x, int y, const SMapCell& cell, const SMapCellLayer& layer,
                        const std::string& record) {
    if (!read) entryKinds.fill(kNoMapObject);
    read = true;
    const SMapObject* centre = cell.GetSection3Object();
    const char* fault = centre != nullptr ? centre->CentreFault(FindEntryById(cell.section3Entry) != nullptr,
                                                                cell.GetSection4Object() != nullptr)
                                          : nullptr;
    if (fault == nullptr && (centre = layer.GetSection3Object()) != nullptr)
      fault = centre->LayerCentreFault(layer.GetSection1Object() != nullptr);
    if (fault != nullptr)
      FATAL_ERROR_DETAIL("Game/SDungeonMap", 248, "Map object \"%s\" at (%d, %d) of map \"%s\" %s, in \"%s\"",
                         centre->GetName() != nullptr ? centre->GetName() : "", x, y, name.c_str(), fault,
                         record.c_str());
    note(cell.section3Entry, cell.GetSection3Object());
    for (int side = 0; side < 4; ++side) note(cell.sideEntry[side], cell.GetSideObject(side));
    note(layer.section3Entry, layer.GetSection3Object());
    for (int side = 0; side < 4; ++side) note(layer.sideEntry[side], layer.GetSideObject(side));
    cells[size_t(y) * size_t(width) + size_t(x)] = cell;
  });
  if (read) CheckPlaces(cells);
}

void SDungeonMap::CheckPlaces(const std::vector<SMapCell>& cells) const {
  const auto recordName = [&](int offset) {
    return database->GetName() + " record " + std::to_string(recordBase + offset);
  };
  const auto cellAt = [&](int x, int y) -> const SMapCell& {
    return cells[size_t(y) * size_t(width) + size_t(x)];
  };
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
    const char* how = ArrivalByName(name, flags, entry->GetName() != nullptr ? entry->GetName() : "");
    if (how != nullptr) CheckArrival(*entry, how, &cells, EntriesRecordName());
  }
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
        const SMapEntry* arrival =
            targetWorld != nullptr ? targetWorld->FindEntry(target.c_str(), &holder) : nullptr;
        if (arrival == nullptr) continue;
        // Into this map from any world opened so far; from this map into a world opened before, whose
        // own check came before this map's keys.
        const bool into = holder == this;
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

void SDungeonMap::CheckArrival(const SMapEntry& entry, const std::string& how,
                               const std::vector<SMapCell>* cells, const std::string& record) const {
  if (entry.x == SMapBounds::kNone) return;
  std::vector<SMapCell> read;
  if (cells == nullptr) {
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

std::string SDungeonMap::EntriesRecordName() const {
  return database->GetName() + " record " + std::to_string(recordBase + 3);
}

SDungeonWorld* SDungeonMap::TargetWorld(const std::string& target) const {
  if (game != nullptr) return game->worldList.FindWorld(target.c_str());
  return world;
}

const char* SDungeonMap::ArrivalByName(const std::string& mapName, uint16_t mapFlags,
                                       const std::string& entryName) {
  if (entryName == SGame::kStartEntryName) return "the new game's start";
  if (entryName.ends_with(kJailEntrySuffix)) return "a prison's way in";
  if (entryName.ends_with(std::string(kJailMapSuffix) + kJailExitSuffix)) return "a prison's way out";
  if ((mapFlags & kFlagTown) != 0 && entryName == mapName + kTownPortalSuffix)
    return "the town portal's arrival";
  return nullptr;
}

std::string SDungeonMap::KeyTarget(const SMapEntry& entry) {
  std::string target, question;
  if (entry.names != nullptr && entry.names->npcKey != nullptr)
    SMapObject::SplitTarget(entry.names->npcKey, target, question);
  return target;
}

void SDungeonMap::LoadEntries(SArchive& archive, int worldVersion) {
  archive.SerializeTag(kEntriesTag);
  archive.SerializeByte(nextEntryId);
  uint16_t count = 0;
  archive.SerializeShort(count);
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

void SDungeonMap::LoadMonsters(SArchive& archive, int worldVersion) {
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
      if (entry->flags & SMapEntry::kFlagDead) continue;
    }
    monsters.push_back(std::move(monster));
  }
}

// Restocking keeps a persistent pile that still exists: the player's changes to it stay.
void SDungeonMap::LoadPiles(SArchive& archive, int worldVersion, bool restock) {
  uint16_t count = 0;
  archive.SerializeShort(count);
  uint8_t storedNext = 1;
  archive.SerializeByte(storedNext);
  if (!restock) nextPileId = storedNext;
  archive.CheckCount(count, kMinimumPileSize);
  bool seen[256] = {};
  for (uint16_t i = 0; i < count; ++i) {
    auto pile = std::make_unique<SItemList>();
    pile->Serialize(archive, worldVersion, Bounds());
    RequireIdOnce(seen, pile->id, 245, "Item pile", "a pile", i + 1, name, archive.GetRecordName());
    if (world != nullptr) pile->ResolveLootSpecs(world->localItemTypes, archive.GetRecordName());
    if (restock && (pile->flags & SItemList::kFlagPersistent) && FindItemPileById(pile->id) != nullptr)
      continue;
    itemPiles.push_back(std::move(pile));
  }
}

void SDungeonMap::RespawnFromWorldFile() {
  DeleteAllMonsters();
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
  if (id == 0) return nullptr;
  for (const auto& entry : entries)
    if (entry->id == id) return entry.get();
  return nullptr;
}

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
  for (size_t i = 0; i < monsters.size(); ++i) {
    if (monsters[i]->id == id) {
      if (index != nullptr) *index = static_cast<int>(i);
      return monsters[i].get();
    }
  }
  return nullptr;
}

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
  used[0] = true;
  for (const auto& element : list) used[element->id] = true;
  while (counter != 255) {
    const uint8_t id = counter++;
    if (!used[id]) return id;
  }
  for (int id = 1; id <= 255; ++id)
    if (!used[id]) return static_cast<uint8_t>(id);
  return 0;
}

}  // namespace

uint8_t SDungeonMap::NextMonsterId() {
  return NextId(nextMonsterId, monsters);
}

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
  if (type->category == SMonsterType::kCategoryPerson) {
    SItemList* goods = NewItemPile();
    if (goods == nullptr) return nullptr;
    monster->pileId = goods->id;
  }
  monsters.push_back(std::move(monster));
  return monsters.back().get();
}

bool SDungeonMap::EnsureGoods(SMonster& monster) {
  if (!IsTownsperson(monster) || FindItemPileById(monster.pileId) != nullptr) return true;
  SItemList* goods = NewItemPile();
  if (goods == nullptr) return false;
  monster.pileId = goods->id;
  return true;
}

void SDungeonMap::RemoveScriptMonsters(const SMonsterType* type) {
  for (size_t i = monsters.size(); i-- > 0;) {
    if (monsters[i]->type == type && (monsters[i]->flags & SMonster::kFlagCreatedByScript)) {
      DeleteMonsterEffects(monsters[i]->id);
      monsters.erase(monsters.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

std::unique_ptr<SMonster> SDungeonMap::DetachMonster(const SMonster* monster) {
  for (auto it = monsters.begin(); it != monsters.end(); ++it) {
    if (it->get() == monster) {
      std::unique_ptr<SMonster> detached = std::move(*it);
      monsters.erase(it);
      return detached;
    }
  }
  return nullptr;
}

void SDungeonMap::DeleteMonster(uint8_t id) {
  int index = 0;
  SMonster* monster = FindMonsterById(id, &index);
  if (monster == nullptr) return;
  const uint8_t pileId = monster->pileId;
  DeleteMonsterEffects(id);
  monsters.erase(monsters.begin() + index);
  if (pileId != 0) DeleteItemPile(pileId);
}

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

SItemList* SDungeonMap::NewItemPile() {
  const uint8_t id = NextItemPileId();
  // A pile with id 0 could never be found or saved.
  if (id == 0) return nullptr;
  auto pile = std::make_unique<SItemList>();
  pile->id = id;
  if (SExplorationHost* host = Exploration()) pile->serial = ++host->pileSerial;
  itemPiles.push_back(std::move(pile));
  return itemPiles.back().get();
}

void SDungeonMap::DeleteItemPile(uint8_t id) {
  int index = 0;
  if (FindItemPileById(id, &index) != nullptr) itemPiles.erase(itemPiles.begin() + index);
}

// --- Cells ------------------------------------------------------------------------------------

void SDungeonMap::ApplyResetRule() {
  const uint32_t now = Exploration() != nullptr ? Exploration()->gameMinutes : 0;
  if (lastVisit != 0 && uint64_t(lastVisit) + kResetMinutes < now) RespawnFromWorldFile();
  lastVisit = now;
}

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
  if (pile.flags & SItemList::kFlagLootGenerated) return;
  if (game != nullptr) {
    if (!fromMonsterType)
      game->GenerateLoot(pile.lootSpecs, pile);
    else if (monster != nullptr && monster->type != nullptr)
      game->GenerateLoot(monster->type->loot.lootSpecs, pile);
  }
  pile.flags |= SItemList::kFlagLootGenerated;
}

void SDungeonMap::PlaceMonsterAt(SMonster& monster) {
  if (SExplorationHost* host = Exploration())
    host->PlaceMonster(monster, *this, monster.x + windowOffsetX, monster.y + windowOffsetY);
}

void SDungeonMap::PlacePileAt(SItemList& pile) {
  if (SExplorationHost* host = Exploration())
    host->PlaceItemList(pile, *this, pile.x + windowOffsetX, pile.y + windowOffsetY);
}

bool SDungeonMap::IsStoredCell(int x, int y) const {
  return x >= areaX && y >= areaY && x < areaX + areaW && y < areaY + areaH;
}

bool SDungeonMap::HoldsCell(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return database == nullptr || IsStoredCell(x, y);
}

bool SDungeonMap::FindNearestStoredCell(int fromX, int fromY, const std::function<bool(int, int)>& fits,
                                        int& x, int& y) const {
  int best = -1;
  for (int cy = areaY; cy < areaY + areaH; ++cy)
    for (int cx = areaX; cx < areaX + areaW; ++cx) {
      const int distance = std::abs(cx - fromX) + std::abs(cy - fromY);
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

bool SDungeonMap::IsSolidFloor(const SMapObject* floor) {
  return floor != nullptr && floor->kind == kWallKind;
}

bool SDungeonMap::IsWalkThrough(const SMapObject* centre, const SMapEntry* centreEntry) {
  return centre != nullptr && centre->kind == kWalkThroughKind && (centre->flags & kWalkThroughFlag) != 0 &&
         SMapEntry::IsPresent(centreEntry);
}

std::string SDungeonMap::PartyFault(const SMapObject* floor, const SMapObject* centre,
                                    const SMapEntry* centreEntry) {
  if (IsSolidFloor(floor) && !IsWalkThrough(centre, centreEntry))
    return "where the wall " + Quoted(*floor) + " is laid as the floor";
  if (centre != nullptr && SMapEntry::IsPresent(centreEntry) && centre->IsBlocking(centreEntry))
    return "where " + Quoted(*centre) + " blocks";
  return std::string();
}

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
  if (!IsStoredCell(x, y)) return BeyondText();
  return PartyFault(cell.GetSection1Object(), cell.GetSection3Object(), FindEntryById(cell.section3Entry));
}

std::string SDungeonMap::RockFault(const SMapCell& cell, int x, int y) const {
  if (!IsStoredCell(x, y)) return BeyondText();
  return RockFault(cell.GetSection1Object(), cell.GetSection3Object(),
                   FindEntryById(cell.section3Entry) != nullptr);
}

bool SDungeonMap::HasStoredCells() const {
  if (database == nullptr || (IsSurfaceTile() && !HasTileOffsets())) return false;
  return database->ReadRecord(recordBase) != nullptr;
}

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
      if (cells[at].Read(archive, *world, version) & SMapCell::kHasLayer)
        layers[at].Read(archive, *world, version);
    }
  }
}

bool SDungeonMap::HasTileOffsets() const {
  return offsetsRecord != nullptr && offsetsRecord->size >= 2 + uint32_t(areaW) * areaH * 2;
}

const uint8_t* SDungeonMap::TileOffsets() const {
  if (!HasTileOffsets()) Fatal(930, "The cell offset record is missing or too short");
  return offsetsRecord->data.get() + 2;
}

void SDungeonMap::ReadTileCell(SArchive& archive, uint32_t recordSize, const uint8_t* offsets, int x, int y,
                               SMapCell& cell, SMapCellLayer& layer) const {
  const uint32_t slot = uint32_t(y - areaY) * areaW + uint32_t(x - areaX);
  const uint32_t offset = offsets[slot * 2] | offsets[slot * 2 + 1] << 8;
  if (offset >= recordSize) Fatal(931, "A cell offset lies outside the cell record");
  archive.Seek(offset);
  const uint16_t flagWord = cell.Read(archive, *world, version);
  cell.occupantSlots = 0;
  cell.pileSlot = 0;
  if (flagWord & SMapCell::kHasLayer)
    layer.Read(archive, *world, version);
  else
    layer.Clear();
}

void SDungeonMap::LoadDungeonCells(SMapCell* cells, SMapCellLayer* layers) {
  if (IsSurfaceTile()) FATAL_ERROR("Game/SDungeonMap", 1104);
  ApplyResetRule();
  ReadDungeonCells(cells, layers);
  windowOffsetX = windowOffsetY = 0;
  // The looks of the monsters placed here, with their sounds, are marked by the window's resource step.
  for (const auto& monster : monsters)
    if (IsFree(*monster)) PlaceMonsterAt(*monster);
  for (const auto& pile : itemPiles) GenerateLoot(*pile, false, nullptr);
  for (const auto& pile : itemPiles)
    if (pile->x != SMapBounds::kNone) PlacePileAt(*pile);
}

void SDungeonMap::LoadSurfaceTile(int srcX, int srcY, int cw, int ch, int dstX, int dstY, SMapCell* cells,
                                  SMapCellLayer* layers, int windowSize) {
  if (!IsSurfaceTile()) FATAL_ERROR("Game/SDungeonMap", 928);
  // The caller's rectangle must lie in the tile and its destination in the window.
  if (srcX < 0 || srcY < 0 || cw < 0 || ch < 0 || srcX + cw > width || srcY + ch > height || dstX < 0 ||
      dstY < 0 || dstX + cw > windowSize || dstY + ch > windowSize)
    FATAL_ERROR("Game/SDungeonMap", 929);
  ApplyResetRule();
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
    return;
  }
  const uint8_t* offsets = TileOffsets();
  SArchive archive(game);
  archive.AttachRecord(*record);
  for (int y = srcY; y < srcY + ch; ++y) {
    for (int x = srcX; x < srcX + cw; ++x) {
      const int at = (y + windowOffsetY) * windowSize + x + windowOffsetX;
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
  for (const auto& pile : itemPiles) GenerateLoot(*pile, false, nullptr);
  for (const auto& pile : itemPiles)
    if (pile->x != SMapBounds::kNone && inSource(pile->x, pile->y)) PlacePileAt(*pile);
}

void SDungeonMap::PlaceNpcMonstersInRect(int x, int y, int w, int h) {
  for (const auto& monster : monsters) {
    if (!IsTownsperson(*monster) || !IsFree(*monster)) continue;
    if (monster->x >= x && monster->y >= y && monster->x < x + w && monster->y < y + h)
      PlaceMonsterAt(*monster);
  }
}

void SDungeonMap::PlaceScheduledNpcsInRect(int x, int y, int w, int h) {
  for (const auto& monster : monsters) {
    if (!IsTownsperson(*monster) || !IsFree(*monster)) continue;
    if (!IsAbroadAtNight(*monster)) continue;
    if (monster->x >= x && monster->y >= y && monster->x < x + w && monster->y < y + h)
      PlaceMonsterAt(*monster);
  }
}

bool SDungeonMap::IsAbroadAtNight(const SMonster& monster) const {
  if (game == nullptr || monster.type == nullptr || monster.type->npcName == nullptr) return false;
  const SNpcType* npc = game->npcTypes.Find(monster.type->npcName);
  return npc != nullptr && (npc->byteB & SNpcType::kOpenAtNight) != 0;
}

// --- Explored bitmap --------------------------------------------------------------------------

void SDungeonMap::AllocExploredBits() {
  explored.assign(static_cast<size_t>(RowBytes() * height), 0);
}

bool SDungeonMap::IsCellExplored(int x, int y) const {
  if (!Bounds().Contains(x, y)) return false;
  return (explored[static_cast<size_t>(y * RowBytes() + x / 8)] >> (x % 8)) & 1;
}

void SDungeonMap::MarkCellExplored(int x, int y) {
  if (!Bounds().Contains(x, y)) return;
  explored[static_cast<size_t>(y * RowBytes() + x / 8)] |= static_cast<uint8_t>(1 << (x % 8));
}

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

// --- Save game --------------------------------------------------------------------------------

void SDungeonMap::SaveState(SArchive& archive, SSaveManager& saveManager) {
  archive.SerializeTag(kStateTag);
  archive.SerializeUInt(lastVisit);
  archive.SerializeByte(nextMonsterId);
  archive.SerializeByte(nextPileId);
  uint16_t count = static_cast<uint16_t>(entries.size());
  archive.SerializeShort(count);
  for (const auto& entry : entries) {
    archive.SerializeByte(entry->id);
    entry->SaveState(archive);
  }
  uint8_t state = GetExploredState();
  archive.SerializeByte(state);
  if (state == 2) archive.SerializeBytes(explored.data(), static_cast<uint16_t>(explored.size()));
  if (lastVisit == 0) return;
  count = static_cast<uint16_t>(monsters.size());
  archive.SerializeShort(count);
  for (const auto& monster : monsters) monster->SaveState(archive, saveManager);
  count = static_cast<uint16_t>(itemPiles.size());
  archive.SerializeShort(count);
  for (const auto& pile : itemPiles) pile->SaveState(archive, saveManager);
  count = static_cast<uint16_t>(effectLists.size());
  archive.SerializeShort(count);
  for (const auto& list : effectLists) list->Save(archive);
}

std::vector<SEntryIdentity> SDungeonMap::EntryIdentities() const {
  std::vector<SEntryIdentity> identities;
  for (const auto& entry : entries)
    identities.push_back({entry->id, entry->GetName() != nullptr ? entry->GetName() : "", entry->x, entry->y,
                          entryKinds[entry->id]});
  return identities;
}

SWorldPlacement SDungeonMap::WorldPlacement() const {
  SWorldPlacement placement;
  for (const WorldMonster& monster : worldMonsters) placement.monsters.push_back(monster.id);
  placement.piles = worldPiles;
  std::sort(placement.monsters.begin(), placement.monsters.end());
  std::sort(placement.piles.begin(), placement.piles.end());
  return placement;
}

// A map state record read whole, before any of it reaches the map.
struct SDungeonMap::SavedState {
  uint32_t visit = 0;
  uint8_t monsterCounter = 1;
  uint8_t pileCounter = 1;
  std::vector<std::pair<uint8_t, std::unique_ptr<SMapEntry>>> entries;
  // At the map's present size.
  std::vector<uint8_t> bits;
  std::vector<std::unique_ptr<SMonster>> monsters;
  std::vector<std::unique_ptr<SItemList>> piles;
  std::vector<std::unique_ptr<SMonsterEffectList>> lists;
  // The size the state was written for, when the map had another then.
  SMapBounds written;
  bool resized = false;
  // What the world's later version no longer has or has since: entries (with the monsters and piles
  // only they held) and townsfolk saved without a goods pile.
  std::vector<uint8_t> droppedEntries;
  // Their names as the save kept them, empty when it kept none, and the piles their states held (0 none).
  std::vector<std::string> droppedEntryNames;
  std::vector<uint8_t> droppedEntryPiles;
  // What each pile that goes held, by its id: "item pile 2 (2 base_potionhealing and base_shortsword)".
  std::map<uint8_t, std::string> gonePiles;
  // Entries that hold a map object of another kind than when the save was made: their states were kept
  // for the old kind, and they start as the world sets them.
  struct KindChange {
    uint8_t id;
    uint8_t then;
    uint8_t now;
    uint8_t pile;  // the pile the saved state held, 0 none
  };
  std::vector<KindChange> kindChanges;
  // Entries that stand on another cell than when the save was made: their ids now and the saved cells.
  struct Moved {
    uint8_t id;
    uint8_t x;
    uint8_t y;
  };
  std::vector<Moved> movedEntries;
  // Monsters whose type the world changed under them since the save: the world's monster takes the
  // saved one's place as the world sets it.
  struct TypeChange {
    uint8_t savedId;
    uint8_t worldId;  // the world's monster
    uint8_t id;       // the id it takes: its own, unless a kept saved monster has that
    std::string savedType;
    uint8_t pile;  // the saved monster's own pile, 0 none
  };
  std::vector<TypeChange> typeChanges;
  std::vector<uint8_t> droppedMonsters;
  std::vector<uint8_t> droppedPiles;
  std::vector<uint8_t> newEntries;
  std::vector<uint8_t> withoutGoods;
  // The dictionary indexes of the monster types and, by pile, of the item types no loaded world defines:
  // what they named went.
  std::vector<uint16_t> unknownMonsters;
  std::vector<std::pair<uint8_t, std::vector<uint16_t>>> unknownItems;
  // Hit points brought within what the loaded world gives, one line each.
  std::vector<std::string> changedHitPoints;
  // Monsters and piles the world placed when the game was saved and places no longer, one line each.
  std::vector<std::string> unplaced;
  // For each saved entry id, the id of the entry its state went to (0 for none).
  uint8_t renumbered[256] = {};
  bool badExploredState = false;
};

namespace {

// "entry 4" or "entries 4, 7 and 9".
std::string IdsText(const char* one, const char* many, const std::vector<uint8_t>& ids) {
  std::string text = ids.size() == 1 ? one : many;
  for (size_t i = 0; i < ids.size(); ++i)
    text += (i == 0 ? " " : i + 1 == ids.size() ? " and " : ", ") + std::to_string(ids[i]);
  return text;
}

bool HoldsId(const std::vector<uint8_t>& ids, uint8_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// "entry 4", "entry 4 "door"" or "entries 4 "door", 7 and 9 "lever"": each id with its name, when it has one.
std::string EntriesText(const std::vector<uint8_t>& ids, const std::vector<std::string>& names) {
  std::string text = ids.size() == 1 ? "entry" : "entries";
  for (size_t i = 0; i < ids.size(); ++i) {
    text += (i == 0 ? " " : i + 1 == ids.size() ? " and " : ", ") + std::to_string(ids[i]);
    if (i < names.size() && !names[i].empty()) text += " \"" + names[i] + "\"";
  }
  return text;
}

// "a, b and c".
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// "item pile 2 (2 base_potionhealing and base_shortsword)", "item pile 3 (empty)".
std::string PileText(const SItemList& pile) {
  std::vector<std::pair<std::string, int>> types;
  for (int i = 0; i < pile.Count(); ++i) {
    const SItemType* type = pile.entries[i]->type;
    const std::string typeName = type != nullptr && type->name.name != nullptr ? type->name.name : "";
    auto found = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.first == typeName; });
    if (found == types.end())
      types.emplace_back(typeName, 1);
    else
      ++found->second;
  }
  std::vector<std::string> parts;
  for (const auto& [typeName, count] : types)
    parts.push_back((count > 1 ? std::to_string(count) + " " : "") + typeName);
  return "item pile " + std::to_string(pile.id) + " (" + (parts.empty() ? "empty" : Joined(parts)) + ")";
}

std::string KindText(uint8_t kind) {
  return kind == SDungeonMap::kNoMapObject ? "no map object" : "a map object of kind " + std::to_string(kind);
}

std::string PlaceText(uint8_t x, uint8_t y) {
  if (x == SMapBounds::kNone) return "on no cell";
  return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

std::vector<uint8_t> SDungeonMap::MatchIdentities(const std::vector<SEntryIdentity>& identities) const {
  std::vector<uint8_t> target(identities.size(), 0);
  bool taken[256] = {};
  // First the entries that kept their id: a name is the same entry's only when it is the same, and an
  // entry without one is known by its cell too.
  for (size_t i = 0; i < identities.size(); ++i) {
    const SEntryIdentity& saved = identities[i];
    const SMapEntry* entry = FindEntryById(saved.id);
    if (entry == nullptr || taken[entry->id] || !SameName(saved.name, entry->GetName())) continue;
    if (saved.name.empty() && (entry->x != saved.x || entry->y != saved.y)) continue;
    target[i] = entry->id;
    taken[entry->id] = true;
  }
  // Then a named entry the world numbers otherwise now: the one entry of its name, when there is one.
  for (size_t i = 0; i < identities.size(); ++i) {
    if (target[i] != 0 || identities[i].name.empty()) continue;
    const SMapEntry* only = nullptr;
    int named = 0;
    for (const auto& entry : entries) {
      if (entry->id == 0 || !SameName(identities[i].name, entry->GetName())) continue;
      only = entry.get();
      ++named;
    }
    if (named != 1 || taken[only->id]) continue;
    target[i] = only->id;
    taken[only->id] = true;
  }
  return target;
}

bool SDungeonMap::ReadState(SArchive& archive, int saveVersion, SSaveManager& saveManager, SavedState& saved,
                            bool fits, const std::vector<SEntryIdentity>* identities,
                            const SWorldPlacement* placement) const {
  // The record does not say the size of the map it was written for: a map that is a surface tile now
  // may have been a dungeon level when the save was made, or the other way round. The state is read
  // at the present size first, then at the other one; a record neither takes is damaged.
  const SMapBounds present = Bounds();
  const int otherSize = width == kSurfaceSize ? kDungeonSize : kSurfaceSize;
  const SMapBounds sizes[] = {present, SMapBounds{otherSize, otherSize}};
  PdbRecord copy;
  copy.size = archive.GetSize();
  copy.data = std::make_unique<uint8_t[]>(copy.size ? copy.size : 1);
  if (copy.size != 0) std::memcpy(copy.data.get(), archive.GetBuffer(), copy.size);
  copy.name = archive.GetRecordName();
  const uint32_t start = archive.GetOffset();
  std::string failure;
  bool badExploredState = false;
  for (const SMapBounds& size : sizes) {
    SArchive trial(archive.GetOwner());
    trial.SetChecking(true);
    trial.AttachRecord(copy);
    trial.Seek(start);
    SavedState attempt;
    if (ReadStateAt(trial, saveVersion, saveManager, attempt, fits, size, identities, placement)) {
      saved = std::move(attempt);
      archive.Seek(copy.size);
      return true;
    }
    if (failure.empty()) {
      failure = trial.GetFailure();
      badExploredState = attempt.badExploredState;
    }
  }
  if (badExploredState && !archive.IsChecking()) FATAL_ERROR("Game/SDungeonMap", 1429);
  archive.Reject(failure);
  return false;
}

bool SDungeonMap::ReadStateAt(SArchive& archive, int saveVersion, SSaveManager& saveManager,
                              SavedState& saved, bool fits, const SMapBounds& size,
                              const std::vector<SEntryIdentity>* identities,
                              const SWorldPlacement* placement) const {
  // Says what does not fit, naming this map.
  auto refuse = [&](const std::string& what) {
    archive.Reject("the state of map \"" + name + "\" " + what);
    return false;
  };
  const SMapBounds present = Bounds();
  saved.written = size;
  saved.resized = size.width != present.width || size.height != present.height;
  archive.SerializeTag(kStateTag);
  archive.SerializeUInt(saved.visit);
  // The clock only goes forward: a visit it has not reached would keep the map from ever restocking.
  if (!archive.HasFailed() && saved.visit > saveManager.saveClock)
    return refuse("was visited at minute " + std::to_string(saved.visit) + ", after the save's clock at " +
                  std::to_string(saveManager.saveClock));
  saved.monsterCounter = nextMonsterId;
  saved.pileCounter = nextPileId;
  if (saveVersion >= kFirstStateCountersVersion) {
    archive.SerializeByte(saved.monsterCounter);
    archive.SerializeByte(saved.pileCounter);
  }
  uint16_t count = 0;
  archive.SerializeShort(count);
  if (!archive.CheckCount(count, kDungeonMapMinimumSavedEntrySize)) return false;
  // The writer keeps the identities of the entries it saves, in their order.
  if (identities != nullptr && identities->size() != count)
    return refuse("holds " + std::to_string(count) + " entries, where record " +
                  std::to_string(SSaveManager::kEntryIdentitiesRecord) + " names " +
                  std::to_string(identities->size()));
  // The game saves every entry of its map, once each. The ids are read first: which entry of the map
  // takes a state depends on them all.
  bool seen[256] = {};
  std::vector<uint8_t> ids;
  std::vector<uint32_t> forms;  // where each save form starts after its id
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    uint8_t id = 0;
    archive.SerializeByte(id);
    if (seen[id]) return refuse("names entry " + std::to_string(id) + " twice");
    seen[id] = true;
    if (identities != nullptr && (*identities)[i].id != id)
      return refuse("names entry " + std::to_string(id) + " where record " +
                    std::to_string(SSaveManager::kEntryIdentitiesRecord) + " names entry " +
                    std::to_string((*identities)[i].id));
    forms.push_back(archive.GetOffset());
    ids.push_back(id);
    SMapEntry skipped;
    skipped.LoadState(archive);
  }
  if (archive.HasFailed()) return false;
  const uint32_t afterEntries = archive.GetOffset();
  // The entry of the map each saved state goes to, 0 for none: by identity when the save kept them, else
  // by id. An entry the map lacks was taken out of the world since: its state goes; an entry no state
  // goes to is new and keeps the world's values.
  std::vector<uint8_t> target(ids.size(), 0);
  if (identities != nullptr && fits) {
    target = MatchIdentities(*identities);
  } else {
    for (size_t i = 0; i < ids.size(); ++i)
      target[i] = FindEntryById(ids[i]) != nullptr || !fits ? ids[i] : 0;
  }
  bool reached[256] = {};
  // Entries that keep the world's values though a saved state reached them: their kind changed.
  bool worldKept[256] = {};
  for (size_t i = 0; i < ids.size(); ++i) {
    saved.renumbered[ids[i]] = target[i];
    reached[target[i]] = target[i] != 0;
    const SMapEntry* current = FindEntryById(target[i]);
    const SEntryIdentity* identity = identities != nullptr && fits ? &(*identities)[i] : nullptr;
    if (current != nullptr && identity != nullptr && (identity->x != current->x || identity->y != current->y))
      saved.movedEntries.push_back({current->id, identity->x, identity->y});
    // Fields the save leaves out keep the entry's values.
    auto entry = std::make_unique<SMapEntry>();
    if (current != nullptr) {
      entry->state = current->state;
      entry->pileId = current->pileId;
      entry->flags = current->flags;
      entry->scriptByte = current->scriptByte;
    }
    archive.Seek(forms[i]);
    entry->LoadState(archive);
    if (target[i] == 0) {
      saved.droppedEntries.push_back(ids[i]);
      saved.droppedEntryNames.push_back(identities != nullptr ? (*identities)[i].name : std::string());
      saved.droppedEntryPiles.push_back(entry->pileId);
      // Its pile, if it kept one, may go with it (below).
      if (entry->pileId != 0) saved.droppedPiles.push_back(entry->pileId);
      continue;
    }
    // The flags and state of one kind of map object mean something else to another: a plaque's "open"
    // would be a door's. An entry whose object the world took away keeps its state: nothing reads it.
    const uint8_t kindNow = entryKinds[target[i]];
    if (identity != nullptr && identity->kind != SEntryIdentity::kUnknownKind &&
        kindNow != SEntryIdentity::kUnknownKind && kindNow != kNoMapObject && identity->kind != kindNow) {
      const uint8_t pile = entry->pileId != current->pileId ? entry->pileId : 0;
      saved.kindChanges.push_back({target[i], identity->kind, kindNow, pile});
      worldKept[target[i]] = true;
      if (pile != 0) saved.droppedPiles.push_back(pile);
      continue;
    }
    saved.entries.emplace_back(target[i], std::move(entry));
  }
  archive.Seek(afterEntries);
  if (archive.HasFailed()) return false;
  if (fits)
    for (const auto& entry : entries)
      if (entry->id != 0 && !reached[entry->id]) saved.newEntries.push_back(entry->id);
  uint8_t state = 0;
  archive.SerializeByte(state);
  const int rowBytes = (size.width + 7) / 8;
  std::vector<uint8_t> written(size_t(rowBytes * size.height), 0);
  if (state == 1) {
    std::fill(written.begin(), written.end(), 0xFF);
  } else if (state == 2) {
    archive.SerializeBytes(written.data(), static_cast<uint16_t>(written.size()));
  } else if (state != 0) {
    saved.badExploredState = true;
    return refuse("has the explored state " + std::to_string(state));
  }
  if (archive.HasFailed()) return false;
  // The game saves what it explored as it stands: nothing before the first visit (a visit at minute 0
  // counts as none), "partly" only for a part, and never a cell beyond the map's edge.
  if (state != 0 && saved.visit == 0) return refuse("has explored cells but was never visited");
  if (state == 2) {
    bool any = false, all = true;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < rowBytes * 8; ++x) {
        const bool bit = (written[size_t(y * rowBytes + x / 8)] >> (x % 8)) & 1;
        if (x >= size.width && bit) return refuse("has cells explored beyond its edge");
        if (x < size.width) {
          any = any || bit;
          all = all && bit;
        }
      }
    }
    if (!any || all)
      return refuse(std::string("is partly explored with ") + (any ? "every cell" : "no cell"));
  }
  if (!saved.resized) {
    saved.bits = std::move(written);
  } else if (state == 1) {
    saved.bits.assign(explored.size(), 0xFF);
  } else {
    // What lies inside the map as it is now.
    saved.bits.assign(explored.size(), 0);
    const int presentRow = RowBytes();
    for (int y = 0; y < std::min(size.height, height); ++y)
      for (int x = 0; x < std::min(size.width, width); ++x)
        if ((written[size_t(y * rowBytes + x / 8)] >> (x % 8)) & 1)
          saved.bits[size_t(y * presentRow + x / 8)] |= static_cast<uint8_t>(1 << (x % 8));
  }
  if (saved.visit != 0) {
    // What the world places is known of a map its world's records made.
    const bool placesKnown = fits && database != nullptr;
    archive.SerializeShort(count);
    if (!archive.CheckCount(count, kMinimumSavedMonsterSize)) return false;
    bool monsterSeen[256] = {};
    bool monsterKept[256] = {};
    for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
      auto monster = std::make_unique<SMonster>();
      archive.SerializeByte(monster->id);
      uint16_t number = 0;
      archive.SerializeShort(number);
      monster->type = static_cast<const SMonsterType*>(
          SSaveManager::ResolveSavedIndex(saveManager.monsterTypes, number, archive));
      const int16_t hitPoints = monster->LoadState(archive, size);
      if (archive.HasFailed()) return false;
      if (monster->id == 0 || monsterSeen[monster->id])
        return refuse("holds monster " + std::to_string(monster->id) + (monster->id == 0 ? "" : " twice"));
      monsterSeen[monster->id] = true;
      // A monster of another kind may keep a pile too: the world gives every monster one.
      bool drop = monster->type == nullptr;
      if (monster->type == nullptr) saved.unknownMonsters.push_back(number);
      if (monster->entryId != 0) {
        // The writer saves the state of every entry, the monsters' own among them: a monster goes with
        // its entry's state, to the entry that took it, or away with it when none did.
        const bool held = seen[monster->entryId];
        if (!held && (identities != nullptr || (fits && FindEntryById(monster->entryId) == nullptr)))
          return refuse("has monster " + std::to_string(monster->id) + " of entry " +
                        std::to_string(monster->entryId) + ", which " +
                        (identities != nullptr ? "its state lacks" : "the map lacks"));
        if (held && fits && saved.renumbered[monster->entryId] == 0) {
          saved.droppedMonsters.push_back(monster->id);
          drop = true;
        } else if (held && fits) {
          monster->entryId = saved.renumbered[monster->entryId];
        }
      }
      // Beyond the edge of a map that is smaller now.
      if (!drop && !present.Contains(monster->x, monster->y)) drop = true;
      if (drop && monster->type != nullptr && monster->pileId != 0)
        saved.droppedPiles.push_back(monster->pileId);
      // A type no loaded world defines any more: the monster is dropped.
      if (drop) continue;
      std::string change;
      const SMapEntry* own = fits && monster->entryId != 0 ? FindEntryById(monster->entryId) : nullptr;
      if (!monster->SettleSavedHitPoints(hitPoints, own, change))
        return refuse("holds monster " + std::to_string(monster->id) + ", which has no entry, at " +
                      std::to_string(hitPoints) + " hit points");
      const std::string savedType = monster->type->name.name != nullptr ? monster->type->name.name : "";
      // Whether the world placed it when the game was saved: the save names what the world placed, and
      // before it did, a monster held by an entry was the world's (play ties none to one). Play numbers
      // every monster it makes from the counter and moves the counter past it, so one at or past the
      // saved counter is none play made either.
      const bool counted = saveVersion >= kFirstStateCountersVersion && saved.monsterCounter != 255 &&
                           monster->id >= saved.monsterCounter;
      const bool placedThen =
          placesKnown && (counted || (placement != nullptr ? HoldsId(placement->monsters, monster->id)
                                                           : monster->entryId != 0));
      // The world's monster in its place now: the one its entry holds, else the one of its id.
      const WorldMonster* now = nullptr;
      for (const WorldMonster& placed : worldMonsters)
        if (monster->entryId != 0 && placed.entryId == monster->entryId) now = &placed;
      for (const WorldMonster& placed : worldMonsters)
        if (now == nullptr && placed.id == monster->id) now = &placed;
      if (placedThen && now != nullptr && now->type != monster->type && now->type != nullptr) {
        // The saved state was kept for another type: the monster starts as the world sets it, and what
        // only the saved one held goes with it.
        const uint8_t pile = monster->pileId != now->pileId ? monster->pileId : 0;
        saved.typeChanges.push_back({monster->id, now->id, now->id, savedType, pile});
        if (pile != 0) saved.droppedPiles.push_back(pile);
        continue;
      }
      if (!change.empty())
        saved.changedHitPoints.push_back("monster " + std::to_string(monster->id) + " of the map \"" + name +
                                         "\", a " + savedType + ", " + change);
      // A later world may have taken it out of the map: it is kept, and named as the map's text names it.
      if (placedThen && now == nullptr) {
        std::string heldBy;
        if (const SMapEntry* entry = monster->entryId != 0 ? FindEntryById(monster->entryId) : nullptr)
          heldBy =
              " held by " + EntriesText({entry->id}, {entry->GetName() != nullptr ? entry->GetName() : ""});
        saved.unplaced.push_back("monster " + std::to_string(monster->id) + " of the map \"" + name +
                                 "\", a " + savedType + heldBy +
                                 ", is none the world places now: it was kept as saved");
      }
      monsterKept[monster->id] = true;
      saved.monsters.push_back(std::move(monster));
    }
    archive.SerializeShort(count);
    if (!archive.CheckCount(count, kMinimumSavedPileSize)) return false;
    bool pileSeen[256] = {};
    for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
      auto pile = std::make_unique<SItemList>();
      std::vector<uint16_t> unknown;
      pile->LoadState(archive, saveManager, size, &unknown);
      if (archive.HasFailed()) return false;
      if (!unknown.empty()) saved.unknownItems.emplace_back(pile->id, std::move(unknown));
      if (pile->id == 0 || pileSeen[pile->id])
        return refuse("holds item pile " + std::to_string(pile->id) + (pile->id == 0 ? "" : " twice"));
      pileSeen[pile->id] = true;
      if (!present.ContainsOrNone(pile->x, pile->y)) continue;
      saved.piles.push_back(std::move(pile));
    }
    if (saveVersion >= kFirstStateEffectsVersion) {
      archive.SerializeShort(count);
      if (!archive.CheckCount(count, kMinimumSavedListSize)) return false;
      bool listSeen[256] = {};
      for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
        auto list = std::make_unique<SMonsterEffectList>();
        list->Load(archive, saveVersion);
        if (archive.HasFailed()) return false;
        // One list for each monster the state holds.
        if (!monsterSeen[list->monsterId] || listSeen[list->monsterId])
          return refuse("holds effects of monster " + std::to_string(list->monsterId) +
                        (monsterSeen[list->monsterId] ? " twice" : ", which it lacks"));
        listSeen[list->monsterId] = true;
        // A dropped monster's effects go with it.
        if (monsterKept[list->monsterId]) saved.lists.push_back(std::move(list));
      }
    }
    // A pile that only a dropped entry or monster held, and that lies on no cell, goes with it.
    std::erase_if(saved.droppedPiles, [&](uint8_t id) {
      for (const auto& monster : saved.monsters)
        if (monster->pileId == id) return true;
      for (const auto& [entryId, entry] : saved.entries)
        if (entry->pileId == id) return true;
      for (const auto& entry : entries)
        if (entry->pileId == id && (!reached[entry->id] || worldKept[entry->id])) return true;
      for (const auto& pile : saved.piles)
        if (pile->id == id) return pile->x != SMapBounds::kNone;
      return true;
    });
    for (const auto& pile : saved.piles)
      if (HoldsId(saved.droppedPiles, pile->id)) saved.gonePiles[pile->id] = PileText(*pile);
    std::erase_if(saved.piles, [&](const auto& pile) { return HoldsId(saved.droppedPiles, pile->id); });
    // A pile the world placed when the game was saved and places no longer is kept, and named; play
    // numbers its piles as its monsters.
    for (const auto& pile : saved.piles) {
      const bool counted = saveVersion >= kFirstStateCountersVersion && saved.pileCounter != 255 &&
                           pile->id >= saved.pileCounter;
      if (placesKnown && (counted || (placement != nullptr && HoldsId(placement->piles, pile->id))) &&
          !HoldsId(worldPiles, pile->id))
        saved.unplaced.push_back(PileText(*pile) + " of the map \"" + name + "\", " +
                                 PlaceText(pile->x, pile->y) +
                                 ", is none the world places now: it was kept as saved");
    }
    // Two saved monsters cannot both take one id: the world's monster takes the saved one's then.
    for (SavedState::TypeChange& change : saved.typeChanges)
      if (std::any_of(saved.monsters.begin(), saved.monsters.end(),
                      [&](const auto& kept) { return kept->id == change.worldId; }))
        change.id = change.savedId;
    // A townsperson's goods pile is made with it and goes with it; the tile loader needs it. One whose
    // type was of another kind when the save was made has none yet.
    for (const auto& monster : saved.monsters) {
      if (monster->type->category != SMonsterType::kCategoryPerson) continue;
      const bool named = monster->pileId != 0;
      // One still held by its entry needs its goods as much: a script may release it.
      if (!named && !fits) continue;
      const bool found = std::any_of(saved.piles.begin(), saved.piles.end(),
                                     [&](const auto& pile) { return pile->id == monster->pileId && named; });
      if (!found) saved.withoutGoods.push_back(monster->id);
    }
  }
  if (archive.HasFailed()) return false;
  // More than the container's padding is a state written for a map of another size.
  if (const uint32_t left = archive.BytesPastEnd())
    return refuse("holds " + std::to_string(left) + " bytes more than the map takes");
  return !archive.HasFailed();
}

bool SDungeonMap::CheckState(SArchive& archive, int saveVersion, SSaveManager& saveManager, bool fits,
                             const std::vector<SEntryIdentity>* identities,
                             const SWorldPlacement* placement) const {
  SavedState saved;
  return ReadState(archive, saveVersion, saveManager, saved, fits, identities, placement);
}

// The record is read whole first: a record the map cannot take changes nothing.
void SDungeonMap::LoadState(SArchive& archive, int saveVersion, SSaveManager& saveManager,
                            const std::vector<SEntryIdentity>* identities, const SWorldPlacement* placement) {
  SavedState saved;
  if (!ReadState(archive, saveVersion, saveManager, saved, true, identities, placement)) return;
  stateSource = archive.GetRecordName();
  lastVisit = saved.visit;
  nextMonsterId = saved.monsterCounter;
  nextPileId = saved.pileCounter;
  for (auto& [id, entry] : saved.entries) {
    if (SMapEntry* target = FindEntryById(id)) {
      target->state = entry->state;
      target->pileId = entry->pileId;
      target->flags = entry->flags;
      target->scriptByte = entry->scriptByte;
    }
  }
  explored = std::move(saved.bits);
  const std::string where = " of the map \"" + name + "\"";
  if (!saved.droppedEntries.empty()) {
    std::string what = "the state of " + EntriesText(saved.droppedEntries, saved.droppedEntryNames) + where;
    const char* their = saved.droppedEntries.size() == 1 ? "its " : "their ";
    if (!saved.droppedMonsters.empty())
      what += " with " + IdsText("its monster", "their monsters", saved.droppedMonsters);
    // What a chest of the entry held goes with it.
    std::vector<std::string> piles;
    for (uint8_t pile : saved.droppedEntryPiles)
      if (const auto found = saved.gonePiles.find(pile); found != saved.gonePiles.end())
        piles.push_back(found->second);
    if (!piles.empty())
      what += std::string(saved.droppedMonsters.empty() ? " with " : " and ") + their + Joined(piles);
    saveManager.NoteDropped(what);
  }
  if (!saved.newEntries.empty()) {
    const bool one = saved.newEntries.size() == 1;
    std::vector<std::string> names;
    for (uint8_t id : saved.newEntries) {
      const char* entryName = FindEntryById(id)->GetName();
      names.push_back(entryName != nullptr ? entryName : "");
    }
    saveManager.NoteChanged(EntriesText(saved.newEntries, names) + where +
                            (one ? " is new since: it starts as the world sets it"
                                 : " are new since: they start as the world sets them"));
  }
  for (const SavedState::KindChange& change : saved.kindChanges) {
    const SMapEntry* entry = FindEntryById(change.id);
    std::string what = EntriesText({change.id}, {entry->GetName() != nullptr ? entry->GetName() : ""}) +
                       where + " holds " + KindText(change.now) + " now, where the save kept the state of " +
                       KindText(change.then) + ": it starts as the world sets it";
    if (const auto found = saved.gonePiles.find(change.pile);
        change.pile != 0 && found != saved.gonePiles.end())
      what += ", and its saved " + found->second + " was dropped";
    saveManager.NoteChanged(what);
  }
  for (const SavedState::Moved& moved : saved.movedEntries) {
    const SMapEntry* entry = FindEntryById(moved.id);
    saveManager.NoteChanged(EntriesText({moved.id}, {entry->GetName() != nullptr ? entry->GetName() : ""}) +
                            where + " was saved " + PlaceText(moved.x, moved.y) + " and stands " +
                            PlaceText(entry->x, entry->y) + " now");
  }
  if (saved.resized)
    saveManager.NoteChanged(
        "the map \"" + name + "\" is " + std::to_string(width) + " x " + std::to_string(height) +
        " cells now, no longer " + std::to_string(saved.written.width) + " x " +
        std::to_string(saved.written.height) + ": what the save held beyond them was dropped");
  if (saved.visit == 0) return;
  for (const uint16_t number : saved.unknownMonsters)
    saveManager.CountDropped(saveManager.monsterTypes, number, "on the map \"" + name + "\"");
  for (const auto& [pile, numbers] : saved.unknownItems)
    for (const uint16_t number : numbers)
      saveManager.CountDropped(saveManager.itemTypes, number,
                               "in item pile " + std::to_string(pile) + " of the map \"" + name + "\"");
  for (const std::string& change : saved.changedHitPoints) saveManager.NoteChanged(change);
  for (const std::string& change : saved.unplaced) saveManager.NoteChanged(change);
  // The monsters whose type changed start as the world sets them, with the goods the world gives them
  // unless the save holds a pile of that id.
  std::vector<std::unique_ptr<SMonster>> started;
  std::vector<std::unique_ptr<SItemList>> startedPiles;
  for (const SavedState::TypeChange& change : saved.typeChanges) {
    std::string what =
        "monster " + std::to_string(change.savedId) + where + ", a " + change.savedType + " when saved, ";
    // The map holds the world's monsters as it opened until the state is in.
    SMonster* fresh = FindMonsterById(change.worldId);
    if (fresh == nullptr || fresh->type == nullptr) {
      saveManager.NoteChanged(what + "is of another type now: it was dropped");
      continue;
    }
    std::unique_ptr<SMonster> monster = DetachMonster(fresh);
    monster->id = change.id;
    what += (change.id != change.savedId ? "is monster " + std::to_string(change.id) + ", " : "is ") + "a " +
            (monster->type->name.name != nullptr ? monster->type->name.name : "") +
            " now: it starts as the world sets it";
    if (const auto found = saved.gonePiles.find(change.pile);
        change.pile != 0 && found != saved.gonePiles.end())
      what += ", and its saved " + found->second + " was dropped";
    saveManager.NoteChanged(what);
    const bool pileSaved = std::any_of(saved.piles.begin(), saved.piles.end(),
                                       [&](const auto& pile) { return pile->id == monster->pileId; });
    int index = 0;
    if (monster->pileId != 0 && !pileSaved && FindItemPileById(monster->pileId, &index) != nullptr) {
      startedPiles.push_back(std::move(itemPiles[size_t(index)]));
      itemPiles.erase(itemPiles.begin() + index);
    }
    started.push_back(std::move(monster));
  }
  DeleteAllMonsters();
  itemPiles.clear();
  // Counters move past every loaded id; 255 stays 255, so allocation searches from then on.
  auto raise = [](uint8_t& counter, uint8_t id) {
    if (counter != 255 && counter <= id) counter = id == 255 ? 255 : static_cast<uint8_t>(id + 1);
  };
  for (auto* list : {&saved.monsters, &started})
    for (auto& monster : *list) {
      raise(nextMonsterId, monster->id);
      monsters.push_back(std::move(monster));
    }
  for (auto* list : {&saved.piles, &startedPiles})
    for (auto& pile : *list) {
      raise(nextPileId, pile->id);
      itemPiles.push_back(std::move(pile));
    }
  for (auto& list : saved.lists) effectLists.push_back(std::move(list));
  BringOntoCells(saveManager);
  // A townsperson without goods is given what a new game gives it: a pile its type's goods fill when
  // the tile is entered.
  for (uint8_t id : saved.withoutGoods) {
    SMonster* monster = FindMonsterById(id);
    if (monster == nullptr) continue;
    const std::string what = "monster " + std::to_string(id) + where + ", a " +
                             (monster->type->name.name != nullptr ? monster->type->name.name : "");
    if (EnsureGoods(*monster)) {
      saveManager.NoteChanged(what + ", had no goods pile: it was given new goods");
      continue;
    }
    DeleteMonster(id);
    saveManager.NoteChanged(what + ", had no goods pile, and no pile was free for new goods: it was dropped");
  }
}

std::vector<SMapCell> SDungeonMap::ReadStoredCells() const {
  std::vector<SMapCell> cells(size_t(width) * size_t(height));
  std::vector<SMapCellLayer> layers(cells.size());
  if (!IsSurfaceTile()) {
    ReadDungeonCells(cells.data(), layers.data());
    return cells;
  }
  std::unique_ptr<PdbRecord> record =
      database != nullptr ? database->ReadRecord(recordBase) : std::unique_ptr<PdbRecord>();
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

void SDungeonMap::BringOntoCells(SSaveManager& saveManager) {
  // A map whose cells cannot be read has none to judge by.
  if ((monsters.empty() && itemPiles.empty()) || !HasStoredCells()) return;
  const std::vector<SMapCell> cells = ReadStoredCells();
  const auto cellAt = [&](int x, int y) -> const SMapCell& {
    return cells[size_t(y) * size_t(width) + size_t(x)];
  };
  // Where the cell loaders would place one: not in rock, and nothing stands in an object that blocks.
  const auto open = [&](int x, int y) {
    return RockFault(cellAt(x, y), x, y).empty() && !IsCentreBlocking(cellAt(x, y));
  };
  auto cellText = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  const auto whereText = [&](int x, int y, const char* verb) {
    return IsStoredCell(x, y) ? " on a cell of the map \"" + name + "\" it cannot " + verb + " on now: "
                              : " beyond the cells of the map \"" + name + "\" now: ";
  };
  std::vector<uint8_t> gone;
  for (const auto& monster : monsters) {
    if (RockFault(cellAt(monster->x, monster->y), monster->x, monster->y).empty()) continue;
    std::string what = "monster " + std::to_string(monster->id) + ", a " +
                       (monster->type->name.name != nullptr ? monster->type->name.name : "") + ", stood at " +
                       cellText(monster->x, monster->y) + whereText(monster->x, monster->y, "stand");
    int x = 0, y = 0;
    if (FindNearestStoredCell(monster->x, monster->y, open, x, y)) {
      monster->x = x;
      monster->y = y;
      saveManager.NoteChanged(what + "it stands at " + cellText(x, y));
    } else {
      gone.push_back(monster->id);
      saveManager.NoteChanged(what + "it was dropped");
    }
  }
  for (uint8_t id : gone) DeleteMonster(id);
  gone.clear();
  // A pile that an entry or a monster holds is reached through its holder, wherever it lies on the map.
  bool held[256] = {};
  for (const auto& entry : entries) held[entry->pileId] = true;
  for (const auto& monster : monsters) held[monster->pileId] = true;
  for (const auto& pile : itemPiles) {
    if (pile->x == SMapBounds::kNone) continue;
    if (held[pile->id] ? IsStoredCell(pile->x, pile->y)
                       : RockFault(cellAt(pile->x, pile->y), pile->x, pile->y).empty())
      continue;
    std::string what = "item pile " + std::to_string(pile->id) + " lay at " + cellText(pile->x, pile->y) +
                       whereText(pile->x, pile->y, "lie");
    // A cell shows one pile: one brought onto another's cell could never be taken.
    const auto free = [&](int cx, int cy) {
      return open(cx, cy) && std::none_of(itemPiles.begin(), itemPiles.end(), [&](const auto& other) {
               return other != pile && other->x == cx && other->y == cy;
             });
    };
    int x = 0, y = 0;
    if (FindNearestStoredCell(pile->x, pile->y, free, x, y)) {
      pile->x = uint8_t(x);
      pile->y = uint8_t(y);
      saveManager.NoteChanged(what + "it lies at " + cellText(x, y));
    } else {
      gone.push_back(pile->id);
      saveManager.NoteChanged(what + "it was dropped with what it held");
    }
  }
  for (uint8_t id : gone) DeleteItemPile(id);
}

// --- Monster effects --------------------------------------------------------------------------

SMonsterEffectList* SDungeonMap::AddMonsterEffectList(uint8_t id) {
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

int SDungeonMap::SumMonsterEffectBonus(uint8_t id, uint8_t kind, uint8_t key) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return 0;
  int sum = 0;
  for (const auto& effect : list->effects) {
    if (effect->effectClass == SMonsterEffect::kClassDisease) {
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

bool SDungeonMap::MonsterHasDisease(uint8_t id, const SDiseaseType* disease) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return false;
  for (const auto& effect : list->effects) {
    if (effect->effectClass != SMonsterEffect::kClassDisease) continue;
    if (disease == nullptr || SameName(effect->name, disease->name.name)) return true;
  }
  return false;
}

void SDungeonMap::AddMonsterDisease(uint8_t id, const SDiseaseType& disease) {
  if (MonsterHasDisease(id, &disease)) return;
  SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) list = AddMonsterEffectList(id);
  auto effect = std::make_unique<SMonsterEffect>();
  effect->effectClass = SMonsterEffect::kClassDisease;
  effect->name = disease.name.name != nullptr ? disease.name.name : "";
  list->effects.push_back(std::move(effect));
}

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

void SDungeonMap::TickMonsterEffects(uint8_t id, uint32_t turns) {
  SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr) return;
  SMonster* monster = FindMonsterById(id);
  const int poison = GetMonsterPoison(id);
  if (poison != 0 && monster != nullptr) {
    monster->hitPoints = static_cast<int16_t>(monster->hitPoints <= poison ? 1 : monster->hitPoints - poison);
    monster->flags = static_cast<uint8_t>((monster->flags & 0x1F) | 0x80);
    const int size = poison >= 60 ? 100 : poison <= 10 ? 50 : 50 + 2 * (poison - 10);
    if (SExplorationHost* host = Exploration())
      host->MarkMonsterSprite(monster->displaySlot, ViewMonster::kPoisonMark, size, "bres_poisonbleed");
    monster->actionTimer = static_cast<uint32_t>(8 * (game != nullptr ? game->tickPeriod : 0) + 1);
  }
  for (size_t i = list->effects.size(); i-- > 0;) {
    SMonsterEffect& effect = *list->effects[i];
    if (effect.effectClass != SMonsterEffect::kClassTimed || effect.duration == 0) continue;
    effect.duration = effect.duration < turns ? 0 : effect.duration - turns;
    if (effect.duration != 0) continue;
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

std::string Turns(uint32_t duration) {
  return std::to_string(duration) + (duration == 1 ? " turn" : " turns");
}

std::string TurnsLeft(uint32_t duration) {
  return std::to_string(duration) + (duration == 1 ? " turn left" : " turns left");
}

std::string Signed(int value, bool percent) {
  char text[24];
  std::snprintf(text, sizeof(text), percent ? "%+d%%" : "%+d", value);
  return text;
}

}  // namespace

void SDungeonMap::DescribeMonsterEffects(uint8_t id, std::string& text) const {
  const SMonsterEffectList* list = FindMonsterEffects(id);
  if (list == nullptr || list->effects.empty()) {
    text += "\rNo active effects\r";
    return;
  }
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
        if (const char* shown = diseaseName(e.name))
          text +=
              Signed(SMonsterEffect::Decode(e.strength), true) + " " + KindLabel(e.kind) + " " + shown + when;
        break;
      case SMonsterEffect::kKindPoison:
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
      default:
        break;
    }
  }
}
