#include "Game/SSaveManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/Preferences.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/AtomicFile.h"
#include "Game/SConversationHost.h"
#include "Game/SDungeonWorld.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SInventoryHost.h"
#include "Game/SSoundManager.h"
#include "Game/SWorldNames.h"
#include "Objects/SItemTypes.h"
#include "Steam/StatsAndAchievements.h"

namespace {

constexpr uint8_t kHeaderTags[3] = {2, 3, 255};
constexpr char kSaveCode[4] = {'O', 'r', 'v', 'S'};
// The resource packages are opened afresh by every load and are never saved.
constexpr const char* kUnsavedWorlds[3] = {"bres", "bmus", "bsnd"};
// What the start-up opens before any game.
constexpr const char* kStartUpPackages[2] = {"OrvaneRes", "OrvaneBase"};
// The working buffer's first size; it grows for larger records.
constexpr uint32_t kInitialBuffer = 128 * 1024;
// Record 3000 whose tags, version or thumbnail length are none a save has.
constexpr const char* kNoSaveHeader = "its header is not one of a save";

std::string WorldId(const SDungeonWorld& world) {
  return std::string(world.id, strnlen(world.id, sizeof(world.id)));
}

bool IsSavedWorld(const SDungeonWorld& world) {
  for (const char* id : kUnsavedWorlds) {
    if (std::memcmp(world.id, id, 4) == 0) return false;
  }
  return true;
}

// What a save's bytes put into a log line: a damaged name may hold any byte, and the log stays one line
// of plain text.
std::string SaveLogText(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const uint8_t byte = uint8_t(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", unsigned(byte));
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::vector<SDungeonMap*> MapList(SDungeonWorld& world) {
  std::vector<SDungeonMap*> list;
  for (const auto& map : world.maps) list.push_back(map.get());
  return list;
}

}  // namespace

SSaveManager::SSaveManager() {
  ResetDictionaries();
}

SSaveManager::~SSaveManager() = default;

std::string SSaveManager::SlotFileName(uint32_t slot) {
  char name[32];
  std::snprintf(name, sizeof(name), "Save%u.save", slot);
  return name;
}

bool SSaveManager::IsSaveFileName(const std::string& name) {
  if (name == kQuickSaveName) return true;
  constexpr std::string_view kHead = "Save", kTail = ".save";
  if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail))
    return false;
  return std::all_of(name.begin() + kHead.size(), name.end() - kTail.size(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string SSaveManager::FormatDayAndTime(uint32_t minutes) {
  uint32_t day = minutes / 1440 + 1;
  uint32_t inDay = minutes % 1440;
  uint32_t hour = inDay / 60;
  uint32_t shown = hour % 12 == 0 ? 12 : hour % 12;
  char text[64];
  std::snprintf(text, sizeof(text), "Jour: %u, %u:%02u %s", day, shown, inDay % 60, hour < 12 ? "am" : "pm");
  return text;
}

// ---- dictionaries

void SSaveManager::ResetDictionaries() {
  for (Dictionary* dictionary : {&itemTypes, &monsterTypes, &spells}) {
    dictionary->entries.clear();
    auto entry = std::make_unique<SSaveNameEntry>();
    entry->name.SetName("");
    dictionary->entries.push_back(std::move(entry));
    dictionary->count = 1;
  }
}

uint16_t SSaveManager::IndexOf(Dictionary& dictionary, const char* name, const void* record) {
  const char* wanted = name != nullptr ? name : "";
  for (const auto& entry : dictionary.entries) {
    const char* held = entry->name.name != nullptr ? entry->name.name : "";
    if (std::strcmp(held, wanted) == 0) return entry->index;
  }
  // A u16 count cannot name more; the last index stands for the rest.
  if (dictionary.count == 0xFFFF) return 0xFFFF;
  auto entry = std::make_unique<SSaveNameEntry>();
  entry->name.SetName(wanted);
  entry->record = record;
  entry->index = dictionary.count;
  dictionary.entries.push_back(std::move(entry));
  return dictionary.count++;
}

uint16_t SSaveManager::GetItemTypeIndex(const char* name, const void* record) {
  return IndexOf(itemTypes, name, record);
}

uint16_t SSaveManager::GetMonsterTypeIndex(const char* name, const void* record) {
  return IndexOf(monsterTypes, name, record);
}

uint16_t SSaveManager::GetSpellIndex(const char* name, const void* record) {
  return IndexOf(spells, name, record);
}

void SSaveManager::SerializeDictionaries(SArchive& archive) {
  archive.SerializeTag(kDictionaryTag);
  for (Dictionary* dictionary : {&itemTypes, &monsterTypes, &spells}) {
    uint16_t count = dictionary->count;
    archive.SerializeShort(count);
    for (uint16_t i = 0; i < count; ++i) {
      const char* name = dictionary->entries[i]->name.name;
      archive.SerializeCString(name);
    }
  }
}

void SSaveManager::DeserializeDictionaries(SArchive& archive) {
  archive.SerializeTag(kDictionaryTag);
  Dictionary* dictionaries[3] = {&itemTypes, &monsterTypes, &spells};
  constexpr const char* kDictionaryNames[3] = {"item-type", "monster-type", "spell"};
  for (int which = 0; which < 3; ++which) {
    Dictionary& dictionary = *dictionaries[which];
    dictionary.entries.clear();
    dictionary.count = 0;
    uint16_t count = 0;
    archive.SerializeShort(count);
    const std::string kind = std::string("the ") + kDictionaryNames[which] + " dictionary";
    std::unordered_set<std::string> entered;
    // The writer starts each dictionary with the empty name and enters every other name once.
    if (count == 0 && !archive.HasFailed()) archive.Reject(kind + " lacks the empty name of index 0");
    for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
      std::string name;
      archive.SerializeString(name);
      if (archive.HasFailed()) break;
      if (i == 0 && !name.empty())
        archive.Reject(kind + " holds \"" + name + "\" at index 0, not the empty name");
      if (i != 0 && name.empty())
        archive.Reject(kind + " holds the empty name at index " + std::to_string(i));
      if (i != 0 && !name.empty() && !entered.insert(name).second)
        archive.Reject(kind + " holds \"" + name + "\" twice");
      auto entry = std::make_unique<SSaveNameEntry>();
      entry->name.SetName(name.c_str());
      entry->index = i;
      if (game != nullptr) {
        if (which == 0)
          entry->record = game->itemTypes.FindType(name.c_str());
        else if (which == 1)
          entry->record = game->monsterTypes.FindType(name.c_str());
        else
          entry->record = game->spells.FindByName(name.c_str());
      }
      dictionary.entries.push_back(std::move(entry));
      dictionary.count = static_cast<uint16_t>(i + 1);
    }
  }
  // A damaged separator slides the names by one and leaves bytes over at the end.
  if (const uint32_t left = archive.BytesPastEnd())
    archive.Reject(std::to_string(left) + " bytes follow the spell dictionary");
}

// ---- entry identities

void SSaveManager::SerializeEntryIdentities(SArchive& archive, EntryIdentities& identities,
                                            WorldPlacements* placements) {
  // Each list takes at least its record id and count; each identity its id, the name's end and the cell.
  constexpr uint32_t kLeastList = 4, kLeastIdentity = 4;
  archive.SerializeTag(kEntryIdentitiesTag);
  uint16_t count = static_cast<uint16_t>(identities.size());
  archive.SerializeShort(count);
  if (archive.IsWriting()) {
    for (auto& [record, list] : identities) {
      uint16_t id = record;
      archive.SerializeShort(id);
      uint16_t listed = static_cast<uint16_t>(list.size());
      archive.SerializeShort(listed);
      for (SEntryIdentity& entry : list) {
        archive.SerializeByte(entry.id);
        archive.SerializeString(entry.name);
        archive.SerializeByte(entry.x);
        archive.SerializeByte(entry.y);
      }
    }
    SerializeEntryKinds(archive, identities);
    if (placements != nullptr) {
      SerializeWorldPlacements(archive, identities, *placements);
      SerializeWorldOwn(archive, identities, *placements);
    }
    return;
  }
  identities.clear();
  WorldPlacements unread;
  if (placements == nullptr) placements = &unread;
  placements->clear();
  if (!archive.CheckCount(count, kLeastList)) return;
  // A map's entries stand on a cell of the largest map, or on none.
  constexpr SMapBounds kAnyMap{SDungeonMap::kDungeonSize, SDungeonMap::kDungeonSize};
  uint16_t previous = 0;
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    uint16_t record = 0, listed = 0;
    archive.SerializeShort(record);
    archive.SerializeShort(listed);
    if (!archive.CheckCount(listed, kLeastIdentity)) return;
    // The writer lists the map state records in the order it writes them.
    if (record < kFirstWorldRecord || record <= previous) {
      archive.Reject("it lists the entries of record " + std::to_string(record) + " out of their order");
      return;
    }
    previous = record;
    std::vector<SEntryIdentity>& list = identities[record];
    for (uint16_t j = 0; j < listed && !archive.HasFailed(); ++j) {
      SEntryIdentity entry;
      archive.SerializeByte(entry.id);
      archive.SerializeString(entry.name);
      archive.SerializeByte(entry.x);
      archive.SerializeByte(entry.y);
      if (!archive.HasFailed() && !kAnyMap.ContainsOrNone(entry.x, entry.y)) {
        archive.Reject("entry " + std::to_string(entry.id) + " of record " + std::to_string(record) +
                       " stands at (" + std::to_string(entry.x) + ", " + std::to_string(entry.y) +
                       "), on no map");
        return;
      }
      list.push_back(std::move(entry));
    }
  }
  const auto next = [&](uint8_t tag) {
    return !archive.HasFailed() && archive.Remaining() != 0 &&
           archive.GetBuffer()[archive.GetOffset()] == tag;
  };
  if (next(kEntryKindsTag)) SerializeEntryKinds(archive, identities);
  if (next(kWorldPlacementsTag)) {
    SerializeWorldPlacements(archive, identities, *placements);
    if (next(kWorldOwnTag)) SerializeWorldOwn(archive, identities, *placements);
  }
  if (const uint32_t left = archive.BytesPastEnd())
    archive.Reject(std::to_string(left) + " bytes follow the last list of entries");
}

// The kinds of map object the entries hold follow the lists, in their order, after a tag of their own; a
// save written before they were kept ends with the lists, and its kinds stay unknown.
void SSaveManager::SerializeEntryKinds(SArchive& archive, EntryIdentities& identities) {
  if (archive.IsWriting()) {
    bool known = false;
    for (const auto& [record, list] : identities)
      for (const SEntryIdentity& entry : list) known = known || entry.kind != SEntryIdentity::kUnknownKind;
    if (!known) return;
  }
  archive.SerializeTag(kEntryKindsTag);
  for (auto& [record, list] : identities) {
    for (SEntryIdentity& entry : list) {
      archive.SerializeByte(entry.kind);
      if (archive.HasFailed()) return;
      // Map objects are of kinds 1 to 43.
      if (entry.kind > kLastMapObjectKind && entry.kind != SEntryIdentity::kUnknownKind) {
        archive.Reject("entry " + std::to_string(entry.id) + " of record " + std::to_string(record) +
                       " holds a map object of kind " + std::to_string(entry.kind) +
                       ", which no map object has");
        return;
      }
    }
  }
}

namespace {

// One list of a map's placings either way: the count and the ids, each once, ascending (0 is no id); with
// `within`, only ids it lists.
void SerializePlacedIds(SArchive& archive, std::vector<uint8_t>& ids, const std::vector<uint8_t>* within,
                        const std::string& what) {
  uint8_t count = static_cast<uint8_t>(ids.size());
  archive.SerializeByte(count);
  if (!archive.IsWriting()) ids.assign(count, 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    archive.SerializeByte(ids[i]);
    if (archive.HasFailed()) return;
    if (ids[i] <= (i == 0 ? 0 : ids[i - 1])) {
      archive.Reject(what + " are not listed in order, each once");
      return;
    }
    if (within != nullptr && std::find(within->begin(), within->end(), ids[i]) == within->end()) {
      archive.Reject(what + " name " + std::to_string(ids[i]) + ", which the world did not place");
      return;
    }
  }
}

}  // namespace

// After the kinds, each listed map's placings in the lists' order, behind a tag of their own: the count and
// the ids of the monsters, then of the piles.
void SSaveManager::SerializeWorldPlacements(SArchive& archive, const EntryIdentities& identities,
                                            WorldPlacements& placements) {
  archive.SerializeTag(kWorldPlacementsTag);
  for (const auto& [record, list] : identities) {
    SWorldPlacement& placement = placements[record];
    const std::string of = " of record " + std::to_string(record);
    SerializePlacedIds(archive, placement.monsters, nullptr, "the world's monsters" + of);
    SerializePlacedIds(archive, placement.piles, nullptr, "the world's item piles" + of);
    if (archive.HasFailed()) return;
  }
}

// After the placings, behind a tag of their own, the same lists of those the saved states hold as the
// world placed them; a save written before they were kept ends with the placings.
void SSaveManager::SerializeWorldOwn(SArchive& archive, const EntryIdentities& identities,
                                     WorldPlacements& placements) {
  if (archive.IsWriting() && std::none_of(placements.begin(), placements.end(),
                                          [](const auto& kept) { return kept.second.ownKnown; }))
    return;
  archive.SerializeTag(kWorldOwnTag);
  for (const auto& [record, list] : identities) {
    SWorldPlacement& placement = placements[record];
    const std::string of = " of record " + std::to_string(record);
    SerializePlacedIds(archive, placement.ownMonsters, &placement.monsters,
                       "the monsters held as the world placed them" + of);
    SerializePlacedIds(archive, placement.ownPiles, &placement.piles,
                       "the item piles held as the world placed them" + of);
    if (archive.HasFailed()) return;
    placement.ownKnown = true;
  }
}

void SSaveManager::ReadSavedMaps(PdbFile& file, int version, const WorldList& list) {
  savedMaps.clear();
  for (const SavedWorld& world : list.worlds) {
    std::vector<std::string> names;
    if (world.record <= 0xFFFF && SDungeonWorld::ListedMaps(file, version, uint16_t(world.record), names))
      savedMaps[world.id] = std::move(names);
  }
}

bool SSaveManager::KeepsStateOf(const std::string& worldId, const std::string& map) const {
  const auto found = savedMaps.find(worldId);
  return found != savedMaps.end() &&
         std::find(found->second.begin(), found->second.end(), map) != found->second.end();
}

const SWorldPlacement* SSaveManager::WorldPlacementOf(uint16_t record) const {
  const auto found = worldPlacements.find(record);
  return found != worldPlacements.end() ? &found->second : nullptr;
}

const std::vector<SEntryIdentity>* SSaveManager::EntryIdentitiesOf(uint16_t record) const {
  const auto found = entryIdentities.find(record);
  return found != entryIdentities.end() ? &found->second : nullptr;
}

const std::vector<SEntryIdentity>* SSaveManager::ClaimEntryIdentities(uint16_t record) {
  claimedIdentities.insert(record);
  return EntryIdentitiesOf(record);
}

bool SSaveManager::ReadEntryIdentitiesOf(PdbFile& file, std::string& cause) {
  entryIdentities.clear();
  claimedIdentities.clear();
  worldPlacements.clear();
  holdsEntryIdentities = false;
  std::unique_ptr<PdbRecord> record = file.ReadRecord(kEntryIdentitiesRecord);
  if (!record) return true;
  SArchive archive(game);
  archive.SetChecking(true);
  archive.AttachRecord(*record);
  SerializeEntryIdentities(archive, entryIdentities, &worldPlacements);
  if (archive.HasFailed()) {
    cause = "its record " + std::to_string(kEntryIdentitiesRecord) + " is damaged: " + archive.GetFailure();
    entryIdentities.clear();
    worldPlacements.clear();
    return false;
  }
  holdsEntryIdentities = true;
  return true;
}

// ---- writing

bool SSaveManager::WriteSave(const std::string& fileName) {
  if (game == nullptr || game->fileStore == nullptr) return false;
  if (StatsAndAchievements::instance != nullptr) StatsAndAchievements::instance->StoreStats();

  PdbWriter writer(game, game->fileStore.get());
  writer.header.Init(true, true);
  writer.header.SetName(fileName.c_str());
  std::memcpy(writer.header.type, kSaveCode, 4);
  std::memcpy(writer.header.creator, kSaveCode, 4);

  SArchive archive(game);
  archive.BeginWrite(std::max(kInitialBuffer, game->EstimateMapNotesSize() + 8));
  auto add = [&](uint16_t id) {
    writer.AddRecord(id, archive.GetBuffer(), archive.GetSize());
    archive.Rewind();
  };

  // 3000: header and thumbnail.
  SExplorationHost* exploration = game->Exploration();
  for (uint8_t tag : kHeaderTags) archive.SerializeTag(tag);
  uint8_t version = kVersion;
  archive.SerializeByte(version);
  const uint8_t* thumbnail = nullptr;  // none: black
  if (exploration != nullptr && exploration->thumbnail.size() == kThumbnailBytes)
    thumbnail = exploration->thumbnail.data();
  uint32_t thumbnailLength = kThumbnailBytes;
  archive.SerializeBuffer32(thumbnail, thumbnailLength);
  SDungeonWorld* current = game->currentWorld;
  std::string title = current != nullptr && current->currentMap != nullptr ? current->currentMap->title : "";
  archive.SerializeString(title);
  std::string time = FormatDayAndTime(exploration != nullptr ? exploration->gameMinutes : 0);
  archive.SerializeString(time);
  add(kHeaderRecord);

  // 3001: world list; each saved world's records follow its own without gaps.
  std::vector<SDungeonWorld*> saved;
  for (const auto& world : game->worldList.worlds) {
    if (IsSavedWorld(*world)) saved.push_back(world.get());
  }
  std::vector<uint32_t> numbers;
  uint32_t next = kFirstWorldRecord;
  for (SDungeonWorld* world : saved) {
    numbers.push_back(next);
    next += static_cast<uint32_t>(world->maps.size()) + 1;
  }
  if (next - 1 > 0xFFFF) return false;
  uint32_t count = static_cast<uint32_t>(saved.size());
  archive.SerializeUInt(count);
  std::string currentId = current != nullptr ? WorldId(*current) : "";
  archive.SerializeString(currentId);
  std::string currentMap =
      current != nullptr && current->currentMap != nullptr ? current->currentMap->name : "";
  archive.SerializeString(currentMap);
  uint8_t startLocation = current != nullptr ? current->startLocation : 0;
  archive.SerializeByte(startLocation);
  for (size_t i = 0; i < saved.size(); ++i) {
    std::string id = WorldId(*saved[i]);
    archive.SerializeString(id);
    archive.SerializeString(saved[i]->title);
    archive.SerializeUInt(numbers[i]);
  }
  add(kWorldListRecord);

  ResetDictionaries();
  for (size_t i = 0; i < saved.size(); ++i) {
    if (!saved[i]->SaveState(writer, archive, numbers[i], *this)) return false;
  }
  archive.Rewind();

  // 3008: who each map state record's entries are, for a later version of the world.
  EntryIdentities identities;
  WorldPlacements placements;
  for (size_t i = 0; i < saved.size(); ++i)
    for (size_t j = 0; j < saved[i]->maps.size(); ++j) {
      const auto record = static_cast<uint16_t>(numbers[i] + 1 + j);
      identities[record] = saved[i]->maps[j]->EntryIdentities();
      placements[record] = saved[i]->maps[j]->WorldPlacement();
    }
  SerializeEntryIdentities(archive, identities, &placements);
  add(kEntryIdentitiesRecord);

  game->scriptGlobals.SaveValues(archive);
  add(kGlobalsRecord);
  game->SerializeMapNotes(archive);
  add(kMapNotesRecord);
  game->player.Save(archive, *this);
  add(kPlayerRecord);
  if (exploration != nullptr) {
    exploration->SaveState(archive, kVersion);
  } else {
    SExplorationHost::SaveBlock block;
    SExplorationHost::WriteBlock(archive, block);
  }
  add(kExplorationRecord);
  if (SInventoryHost* inventory = game->Inventory()) {
    inventory->SaveState(archive);
  } else {
    SInventoryHost::SaveBlock block;
    SInventoryHost::SerializeBlock(archive, block);
  }
  add(kInventoryRecord);
  // Last: the records before filled the dictionaries.
  SerializeDictionaries(archive);
  add(kDictionaryRecord);

  return writer.WriteFile(fileName);
}

// ---- reading

bool SSaveManager::ReadHeader(SArchive& archive, Header& header) {
  for (uint8_t tag : kHeaderTags) {
    if (!archive.CheckTag(tag)) return false;
  }
  archive.SerializeByte(header.version);
  if (archive.HasFailed() || header.version > kVersion) return false;
  if (header.version >= kFirstLargeThumbnailVersion) {
    archive.SerializeBuffer32(header.thumbnail, header.thumbnailLength);
    if (header.thumbnailLength != kThumbnailBytes) return false;
  } else {
    uint16_t length = 0;
    archive.SerializeBuffer16(header.thumbnail, length);
    header.thumbnailLength = length;
    if (length != kOldThumbnailBytes) return false;
  }
  archive.SerializeString(header.mapTitle);
  archive.SerializeString(header.timeText);
  return !archive.HasFailed();
}

void SSaveManager::ReadWorldList(SArchive& archive, int version, WorldList& list) {
  uint32_t count = 0;
  archive.SerializeUInt(count);
  archive.SerializeString(list.currentWorldId);
  archive.SerializeString(list.currentMapName);
  list.startLocation = 3;
  if (version >= 121) archive.SerializeByte(list.startLocation);
  // Each world takes bytes of the record: a damaged count ends at the record's end.
  for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
    SavedWorld world;
    archive.SerializeString(world.id);
    if (version >= 133) archive.SerializeString(world.title);
    archive.SerializeUInt(world.record);
    if (!archive.HasFailed()) list.worlds.push_back(std::move(world));
  }
}

bool SSaveManager::OpenSaveFile(const std::string& fileName, PdbFile& file, std::string* cause) {
  auto fail = [&](const char* why) {
    if (cause != nullptr) *cause = why;
    return false;
  };
  if (game == nullptr || game->fileStore == nullptr) return fail("there is no user data folder");
  std::unique_ptr<SFileHandle> handle = game->fileStore->OpenFile(fileName, true);
  if (!handle) return fail("the file cannot be opened");
  // The size comes before the read: a huge file is refused without taking its memory.
  if (handle->GetSize() > kLargestSave) return fail("the file is larger than any save");
  std::vector<uint8_t> bytes(static_cast<size_t>(handle->GetSize()));
  if (!handle->Read(0, bytes.data(), bytes.size())) return fail("the file cannot be read");
  handle.reset();
  std::string damage;
  if (!file.TryOpenBytes(game->fileStore->GetPath(fileName), std::move(bytes), kSaveCode, &damage) ||
      std::memcmp(file.GetHeader().type, kSaveCode, 4) != 0) {
    // The container says which record lies where it cannot, when it knows.
    if (cause != nullptr && !damage.empty()) {
      *cause = "the file is not a save: " + damage;
      return false;
    }
    return fail("the file is not a save");
  }
  return true;
}

bool SSaveManager::ReadWorldListOf(PdbFile& file, uint8_t& version, WorldList& list, std::string& cause) {
  SArchive archive(game);
  archive.SetChecking(true);
  auto missing = [&](uint16_t id) {
    cause = "its record " + std::to_string(id) + " is missing";
    return false;
  };
  auto damaged = [&](uint16_t id, const std::string& what) {
    cause = "its record " + std::to_string(id) + " is damaged: " + what;
    return false;
  };
  std::unique_ptr<PdbRecord> header = file.ReadRecord(kHeaderRecord);
  if (!header) return missing(kHeaderRecord);
  archive.AttachRecord(*header);
  Header read;
  if (!ReadHeader(archive, read))
    return damaged(kHeaderRecord, archive.HasFailed() ? archive.GetFailure() : kNoSaveHeader);
  version = read.version;
  std::unique_ptr<PdbRecord> record = file.ReadRecord(kWorldListRecord);
  if (!record) return missing(kWorldListRecord);
  archive.AttachRecord(*record);
  ReadWorldList(archive, version, list);
  if (archive.HasFailed()) return damaged(kWorldListRecord, archive.GetFailure());
  return true;
}

SSaveManager::StartMap SSaveManager::StartMapOf(uint8_t startLocation) {
  if (startLocation == 1) return {"base_s0403", 7, 12};
  if (startLocation == 2) return {"base_s0609", 13, 10};
  return {"base_s0804", 11, 17};
}

bool SSaveManager::FindPlace(const WorldList& list, Place& place) const {
  if (SDungeonWorld* world = game->worldList.FindWorld(list.currentWorldId.c_str())) {
    if (SDungeonMap* map = SDungeonMap::FindByName(MapList(*world), list.currentMapName.c_str())) {
      place.world = world;
      place.map = map;
      return true;
    }
    // A later version of the worlds moved the map to another world, which took its state: the party
    // goes with it.
    if (SDungeonMap* moved = world->MovedMap(list.currentMapName, *this)) {
      place.world = moved->world;
      place.map = moved;
      return true;
    }
  }
  // The saved map is gone: the start map of "base" that the save's start-location code names. A save
  // made before the world took another code may name one the world lacks; the world's own code names
  // one its build made sure of.
  SDungeonWorld* base = game->worldList.FindWorld("base");
  if (base == nullptr) return false;
  for (const uint8_t code : {list.startLocation, base->startLocation}) {
    const StartMap start = StartMapOf(code);
    if (SDungeonMap* map = SDungeonMap::FindByName(MapList(*base), start.name)) {
      place.world = base;
      place.map = map;
      place.fallback = true;
      place.x = start.x;
      place.y = start.y;
      return true;
    }
    if (std::find(place.missingStarts.begin(), place.missingStarts.end(), start.name) ==
        place.missingStarts.end())
      place.missingStarts.emplace_back(start.name);
  }
  return false;
}

bool SSaveManager::VetSave(const std::string& fileName, PdbFile& file, uint8_t& version, uint32_t& clock,
                           std::string& cause) {
  lastRefusal = LoadRefusal::kDamaged;
  if (!OpenSaveFile(fileName, file, &cause)) return false;
  WorldList list;
  if (!ReadWorldListOf(file, version, list, cause)) return false;
  // A world is there when it is loaded or opens with the game: the load opens the enabled world files.
  auto opensWithGame = [&](const std::string& id) {
    for (const SWorldFileEntry& entry : game->worldList.fileEntries)
      if (entry.loadWithGame != 0 && entry.worldId == id) return true;
    return false;
  };
  for (const SavedWorld& world : list.worlds) {
    if (game->worldList.FindWorld(world.id.c_str()) != nullptr || opensWithGame(world.id)) continue;
    lastRefusal = LoadRefusal::kMissingWorld;
    game->missingWorldName = world.title;
    cause = "it needs the world \"" + world.id + "\", which is not installed";
    return false;
  }
  if (!CheckSave(file, version, clock, cause)) return false;
  // A world that opens only with the load has its maps looked up after it opened.
  Place place;
  if ((game->worldList.FindWorld(list.currentWorldId.c_str()) != nullptr ||
       !opensWithGame(list.currentWorldId)) &&
      !FindPlace(list, place)) {
    lastRefusal = LoadRefusal::kMissingMap;
    cause = "its map \"" + list.currentMapName + "\" of the world \"" + list.currentWorldId +
            "\" is not installed";
    std::erase(place.missingStarts, list.currentMapName);
    if (place.missingStarts.size() == 1) cause += ", nor is the start map \"" + place.missingStarts[0] + "\"";
    if (place.missingStarts.size() == 2)
      cause += ", nor are the start maps \"" + place.missingStarts[0] + "\" and \"" + place.missingStarts[1] +
               "\"";
    return false;
  }
  lastRefusal = LoadRefusal::kNone;
  return true;
}

// The rules play keeps, which no damage may break (a save that breaks one no game wrote):
// - each record once, and no record the writer does not write: 3000 to 3008, and for each saved world
//   its own record and one for each of its maps, of that world alone;
// - each world once in the world list, the current world among them;
// - each spell, ability and disease once, each book read once (the player's reader);
// - each carried item entry in one place: worn in one slot at most (the player's reader);
// - the jail flag only with a jail map and a sentence begun by the save's clock;
// - each map's notes once, each cell's note once (the map notes' reader);
// - each dictionary name once, each map state's entry, monster, pile and effect list once, each map
//   state's list of entries once (their readers);
// - no more unspent attribute or skill points than level-ups paid up to the experience reached, at
//   most one permanent potion since the last, the experience total its check word gives (the
//   player's reader);
// - a facing of 0 to 359 degrees.
// Health and mana past their maximum and any attribute or skill value are kept: a world's script may
// set them so.
bool SSaveManager::CheckSave(PdbFile& file, uint8_t& version, uint32_t& clock, std::string& cause) {
  // The reader takes the first record of an id, so a second one would never be read.
  const auto& table = file.GetRecordTable();
  std::set<uint16_t> held;
  for (const auto& entry : table) {
    if (held.insert(entry.id).second) continue;
    cause = "its record " + std::to_string(entry.id) + " is given twice";
    return false;
  }
  SArchive archive(game);
  archive.SetChecking(true);
  uint16_t reading = 0;
  auto attach = [&](uint16_t id) -> std::unique_ptr<PdbRecord> {
    reading = id;
    std::unique_ptr<PdbRecord> record = file.ReadRecord(id);
    if (record)
      archive.AttachRecord(*record);
    else
      cause = "its record " + std::to_string(id) + " is missing";
    return record;
  };
  // The record being read holds what the game never writes.
  auto damaged = [&](const std::string& what) {
    cause = "its record " + std::to_string(reading) + " is damaged: " + what;
    return false;
  };
  auto failed = [&] { return damaged(archive.GetFailure()); };

  std::unique_ptr<PdbRecord> header = attach(kHeaderRecord);
  Header read;
  if (!header) return false;
  if (!ReadHeader(archive, read)) return damaged(archive.HasFailed() ? archive.GetFailure() : kNoSaveHeader);
  version = read.version;

  // The clock first: no time in the other records lies after it.
  std::unique_ptr<PdbRecord> record = attach(kExplorationRecord);
  if (!record) return false;
  SExplorationHost::SaveBlock exploration;
  SExplorationHost::ReadBlock(archive, version, exploration);
  if (archive.HasFailed()) return failed();
  if (!SExplorationHost::IsValidBlock(exploration)) return damaged("it holds a value the game never writes");
  if (const std::string fault = SExplorationHost::JailFault(exploration); !fault.empty())
    return damaged(fault);
  // The header's day and time are written from the same clock.
  if (read.timeText != FormatDayAndTime(exploration.gameMinutes))
    return damaged("its clock is not the header's day and time");
  clock = exploration.gameMinutes;

  // Everything below goes into scratch objects: the running game stays as it is.
  SSaveManager scratch;
  scratch.game = game;
  scratch.tablesComplete = HoldsEveryGameWorld();
  scratch.saveClock = clock;
  record = attach(kDictionaryRecord);
  if (!record) return false;
  scratch.DeserializeDictionaries(archive);
  if (archive.HasFailed()) return failed();

  record = attach(kWorldListRecord);
  if (!record) return false;
  WorldList list;
  ReadWorldList(archive, version, list);
  if (archive.HasFailed()) return failed();
  // The writer lists each loaded world once, the current one among them (none while no game runs; the
  // resource packages are never saved).
  for (size_t i = 0; i < list.worlds.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (list.worlds[j].id == list.worlds[i].id)
        return damaged("it lists the world \"" + list.worlds[i].id + "\" twice");
  const bool currentSaved =
      list.currentWorldId.empty() ||
      std::any_of(list.worlds.begin(), list.worlds.end(),
                  [&](const SavedWorld& world) { return world.id == list.currentWorldId; }) ||
      std::any_of(std::begin(kUnsavedWorlds), std::end(kUnsavedWorlds),
                  [&](const char* id) { return list.currentWorldId == id; });
  if (!currentSaved)
    return damaged("its current world \"" + list.currentWorldId + "\" is none of its saved worlds");
  if (!scratch.ReadEntryIdentitiesOf(file, cause)) return false;
  scratch.ReadSavedMaps(file, version, list);
  // The records each world keeps its state in: its own and one for each of its maps.
  std::map<uint32_t, const SavedWorld*> keptBy;
  // The maps each world's record lists, in the order of the world list.
  std::vector<std::vector<std::string>> listedMaps;
  for (const SavedWorld& world : list.worlds) {
    if (world.record > 0xFFFF) return damaged("a world's records start past the last record id");
    // The writer lists each world with the record it writes its state into.
    if (std::none_of(table.begin(), table.end(), [&](const auto& entry) { return entry.id == world.record; }))
      return damaged("the world \"" + world.id + "\" keeps its state in record " +
                     std::to_string(world.record) + ", which the file lacks");
    std::string failure;
    std::vector<std::string>& maps = listedMaps.emplace_back();
    if (!SDungeonWorld::CheckState(file, version, static_cast<uint16_t>(world.record), scratch,
                                   game != nullptr ? game->worldList.FindWorld(world.id.c_str()) : nullptr,
                                   &failure, &maps)) {
      cause = "its " + failure;
      return false;
    }
    // Each world's records are its own: two worlds on one record would both take its state.
    for (uint32_t id = world.record; id <= world.record + maps.size(); ++id) {
      const auto [kept, fresh] = keptBy.emplace(id, &world);
      if (!fresh)
        return damaged("the worlds \"" + kept->second->id + "\" and \"" + world.id +
                       "\" both keep a state in record " + std::to_string(id));
    }
  }
  // The writer numbers the worlds' records in the order of its list, the first at 3010 and each next one
  // past the records of the one before, and a world's record lists that world's maps: two worlds'
  // records swapped would hand each world the other's states.
  {
    uint32_t expected = kFirstWorldRecord;
    for (size_t i = 0; i < list.worlds.size(); ++i) {
      const SavedWorld& world = list.worlds[i];
      const std::vector<std::string>& maps = listedMaps[i];
      if (world.record != expected)
        return damaged("the world \"" + world.id + "\" keeps its state in record " +
                       std::to_string(world.record) + ", where the writer puts it in record " +
                       std::to_string(expected));
      const SDungeonWorld* own = game != nullptr ? game->worldList.FindWorld(world.id.c_str()) : nullptr;
      if (const std::string foreign =
              own != nullptr ? SDungeonWorld::ForeignMap(maps, *own, &game->worldList) : "";
          !foreign.empty())
        return damaged("the world \"" + world.id + "\" keeps its state in record " +
                       std::to_string(world.record) + ", which " + foreign);
      expected = world.record + uint32_t(maps.size()) + 1;
    }
  }
  // The writer names the entries of the maps its worlds list, and no others.
  for (const auto& [id, identities] : scratch.entryIdentities) {
    if (scratch.claimedIdentities.count(id) != 0) continue;
    cause = "its record " + std::to_string(kEntryIdentitiesRecord) +
            " is damaged: it names the entries of record " + std::to_string(id) +
            ", which holds no map's state";
    return false;
  }

  record = attach(kGlobalsRecord);
  if (!record) return false;
  std::vector<SScriptGlobals::SavedValue> values;
  SScriptGlobals::ReadValues(archive, values);
  if (archive.HasFailed()) return failed();

  if (version >= kFirstMapNotesVersion) {
    record = attach(kMapNotesRecord);
    if (!record) return false;
    std::unordered_map<std::string, MapNoteTable> notes;
    SGame::ReadMapNotes(archive, notes);
    if (archive.HasFailed()) return failed();
  }

  record = attach(kPlayerRecord);
  if (!record) return false;
  scratch.summaryPlayer.Load(archive, version, scratch);
  if (archive.HasFailed()) return failed();

  // The exploration block's cell lies in a window of a draw distance of the options (7 to 21 cells): the
  // one the game had when it saved, or a wider one whose mark a recall took the party to. The load brings
  // it onto its map in the window of the draw distance it runs with.
  {
    reading = kExplorationRecord;
    // A turn moves through every whole degree, and the menu opens during one: the load cuts such an
    // angle to a quarter.
    const int32_t facing = exploration.facing;
    if (facing < 0 || facing > 359)
      return damaged("the facing " + std::to_string(facing) + " is not 0 to 359 degrees");
    const int32_t distance = exploration.drawDistance;
    if (distance < Preferences::kLeastDrawDistance || distance > Preferences::kLargestDrawDistance)
      return damaged("the draw distance " + std::to_string(distance) + " is none the options give");
    const int64_t edge = SExplorationHost::WindowEdge(Preferences::kLargestDrawDistance);
    const int64_t x = exploration.cellX, y = exploration.cellY;
    if (x < 0 || y < 0 || x >= edge || y >= edge)
      return damaged("the cell (" + std::to_string(x) + ", " + std::to_string(y) +
                     ") lies outside the widest map window");
  }

  record = attach(kInventoryRecord);
  if (!record) return false;
  SInventoryHost::SaveBlock inventory;
  SInventoryHost::SerializeBlock(archive, inventory);
  if (archive.HasFailed()) return failed();
  if (!SInventoryHost::IsValidBlock(inventory)) return damaged("it holds a value the game never writes");
  // The game's own records and those of its worlds are all the writer writes.
  for (const auto& entry : table) {
    if ((entry.id >= kHeaderRecord && entry.id <= kEntryIdentitiesRecord) || keptBy.count(entry.id) != 0)
      continue;
    cause = "its record table holds record " + std::to_string(entry.id) + ", which none of its records names";
    return false;
  }
  return true;
}

bool SSaveManager::HoldsEveryGameWorld() const {
  if (game == nullptr) return false;
  for (const char* id : kPackageIds)
    if (game->worldList.FindWorld(id) == nullptr) return false;
  for (const SWorldFileEntry& entry : game->worldList.fileEntries)
    if (entry.loadWithGame != 0 && game->worldList.FindWorld(entry.worldId.c_str()) == nullptr) return false;
  return true;
}

void SSaveManager::StopSounds() {
  if (game->soundManager == nullptr) return;
  game->soundManager->StopMusic();
  game->soundManager->StopSoundEffects();
}

void SSaveManager::OpenGameWorlds() {
  for (;;) {
    // The built-in packages stay fatal when damaged: without them there is no game.
    for (const char* package : kPackages) game->worldList.OpenWorld(package);
    // A copy: opening a world must not disturb the list being walked.
    const std::vector<SWorldFileEntry> entries = game->worldList.fileEntries;
    const SWorldFileEntry* damaged = nullptr;
    std::string report;
    std::vector<std::pair<const SWorldFileEntry*, const SDungeonWorld*>> opened;
    for (const SWorldFileEntry& entry : entries) {
      if (entry.loadWithGame == 0) continue;
      const size_t before = game->worldList.worlds.size();
      if (!Daxo::RunRecoverable([&] { game->worldList.OpenWorldFile(entry); }, &report)) {
        damaged = &entry;
        break;
      }
      if (game->worldList.worlds.size() > before)
        opened.emplace_back(&entry, game->worldList.worlds.back().get());
    }
    // Every name of every world's records, looked up as play looks it up with all of them open, in the
    // order the game opened them: the packages' faults are fatal, a world file's leaves it out.
    if (damaged == nullptr) {
      for (const auto& world : game->worldList.worlds) {
        const auto file = std::find_if(opened.begin(), opened.end(),
                                       [&](const auto& pair) { return pair.second == world.get(); });
        if (file == opened.end()) {
          SWorldNames::Check(*game, *world);
        } else if (!Daxo::RunRecoverable([&] { SWorldNames::Check(*game, *world); }, &report)) {
          damaged = file->first;
          break;
        }
      }
    }
    if (damaged == nullptr) {
      SWorldNames::CheckCreation(*game);
      return;
    }
    // A world an add-on brings whose records do not read is left out of the game, as the scan leaves
    // out one whose header does not read; what it put into the tables goes with all the rest.
    const std::string file = game->fileStore != nullptr
                                 ? game->fileStore->DescribeFile(damaged->fileName, false)
                                 : damaged->fileName;
    Daxo::LogErrorLine(("The world \"" + file + "\" was left out: " + report).c_str());
    std::erase_if(game->worldList.fileEntries,
                  [&](const SWorldFileEntry& entry) { return entry.fileName == damaged->fileName; });
    game->ResetGameData();
  }
}

void SSaveManager::CheckWorldFiles() {
  if (game == nullptr) return;
  const bool any = std::any_of(game->worldList.fileEntries.begin(), game->worldList.fileEntries.end(),
                               [](const SWorldFileEntry& entry) { return entry.loadWithGame != 0; });
  if (!any) return;
  game->ResetGameData();
  OpenGameWorlds();
  game->ResetGameData();
  for (const char* package : kStartUpPackages) game->worldList.OpenWorld(package);
}

bool SSaveManager::LoadSave(const std::string& fileName) {
  if (game == nullptr) return false;
  PdbFile file(game, game->fileStore.get());
  uint8_t version = 0;
  uint32_t clock = 0;
  std::string cause;
  // A save is outside input: all of it is vetted before the running game is touched.
  if (!VetSave(fileName, file, version, clock, cause)) {
    LogRefusal(fileName, cause);
    return false;
  }

  game->ResetGameData();
  if (SExplorationHost* exploration = game->Exploration()) exploration->Reset();
  StopSounds();
  OpenGameWorlds();
  game->ReloadSoundsAndItems();
  game->ResolveMedia();
  game->player.Reset();

  saveClock = clock;
  const bool restored = RestoreGame(file, version, cause);
  saveClock = UINT32_MAX;
  entryIdentities.clear();
  claimedIdentities.clear();
  worldPlacements.clear();
  savedMaps.clear();
  holdsEntryIdentities = false;
  droppedCounts.clear();
  replacedNames.clear();
  if (restored) {
    LogDropped(fileName, dropped);
    dropped.clear();
    return true;
  }
  dropped.clear();
  LogRefusal(fileName, cause);

  game->ResetGameData();
  if (SExplorationHost* exploration = game->Exploration()) {
    exploration->Reset();
    exploration->gameRunning = 0;
  }
  StopSounds();
  OpenGameWorlds();
  game->ReloadSoundsAndItems();
  game->ResolveMedia();
  game->player.Reset();
  return false;
}

void SSaveManager::NoteDropped(const std::string& what) {
  const std::string line = " without " + what + ", which no loaded world defines";
  if (std::find(dropped.begin(), dropped.end(), line) == dropped.end()) dropped.push_back(line);
}

void SSaveManager::NoteChanged(const std::string& what) {
  const std::string line = ", but " + what;
  if (std::find(dropped.begin(), dropped.end(), line) == dropped.end()) dropped.push_back(line);
}

void SSaveManager::CountReplaced(const Dictionary& dictionary, uint16_t index) {
  replacedNames.insert({&dictionary, index});
}

void SSaveManager::CountDropped(const Dictionary& dictionary, uint16_t index, const std::string& place) {
  const bool named = std::any_of(
      dictionary.entries.begin(), dictionary.entries.end(),
      [&](const auto& entry) { return entry->index == index && index != 0 && entry->record == nullptr; });
  if (!named) return;
  auto& places = droppedCounts[{&dictionary, index}];
  const auto found =
      std::find_if(places.begin(), places.end(), [&](const auto& counted) { return counted.first == place; });
  if (found != places.end())
    ++found->second;
  else
    places.emplace_back(place, 1);
}

void SSaveManager::LogDropped(const std::string& fileName, const std::vector<std::string>& what) const {
  const std::string path = game->fileStore != nullptr ? game->fileStore->GetPath(fileName) : fileName;
  for (const std::string& thing : what) {
    const std::string line = "The save \"" + path + "\" was loaded" + SaveLogText(thing) + ".";
    Daxo::LogErrorLine(line.c_str());
  }
}

void SSaveManager::LogRefusal(const std::string& fileName, const std::string& cause) const {
  const std::string path = game->fileStore != nullptr ? game->fileStore->GetPath(fileName) : fileName;
  const std::string line = "The save \"" + path + "\" was not loaded: " + SaveLogText(cause) + ".";
  Daxo::LogErrorLine(line.c_str());
}

bool SSaveManager::RestoreGame(PdbFile& file, uint8_t version, std::string& cause) {
  // The worlds the load opened may hold what the running game did not when the save was vetted: the
  // records are read with checking archives again, and what does not fit now refuses the load.
  SArchive archive(game);
  archive.SetChecking(true);
  std::unique_ptr<PdbRecord> record;
  auto attach = [&](uint16_t id) {
    record = file.ReadRecord(id);
    if (record) {
      archive.AttachRecord(*record);
      return true;
    }
    lastRefusal = LoadRefusal::kDamaged;
    cause = "its record " + std::to_string(id) + " is missing";
    return false;
  };
  auto failed = [&](uint16_t id) {
    if (!archive.HasFailed()) return false;
    lastRefusal = LoadRefusal::kDamaged;
    cause =
        "its record " + std::to_string(id) + " does not fit the worlds that opened: " + archive.GetFailure();
    return true;
  };
  dropped.clear();
  droppedCounts.clear();
  replacedNames.clear();
  if (!attach(kDictionaryRecord)) return false;
  DeserializeDictionaries(archive);
  if (failed(kDictionaryRecord) || !attach(kWorldListRecord)) return false;
  WorldList list;
  ReadWorldList(archive, version, list);
  if (!ReadEntryIdentitiesOf(file, cause)) {
    lastRefusal = LoadRefusal::kDamaged;
    return false;
  }
  ReadSavedMaps(file, version, list);
  for (const SavedWorld& saved : list.worlds) {
    SDungeonWorld* world = game->worldList.FindWorld(saved.id.c_str());
    if (world == nullptr) {
      game->missingWorldName = saved.title;
      lastRefusal = LoadRefusal::kMissingWorld;
      cause = "it needs the world \"" + saved.id + "\", which did not open";
      return false;
    }
    // A state that does not fit is checked before any map of the world takes one.
    std::string failure;
    if (!SDungeonWorld::CheckState(file, version, static_cast<uint16_t>(saved.record), *this, world,
                                   &failure)) {
      lastRefusal = LoadRefusal::kDamaged;
      cause = "its " + failure;
      return false;
    }
    world->LoadState(file, archive, version, static_cast<uint16_t>(saved.record), *this);
    if (failed(uint16_t(saved.record))) return false;
  }

  if (!attach(kGlobalsRecord)) return false;
  std::vector<std::string> unknownGlobals, surplusGlobals;
  game->scriptGlobals.LoadValues(archive, &unknownGlobals, &surplusGlobals);
  if (failed(kGlobalsRecord)) return false;
  for (const std::string& global : unknownGlobals) NoteDropped("the script global \"" + global + "\"");
  // A world that declared it too no longer does: its copy, which scripts never reached, goes.
  for (const std::string& global : surplusGlobals)
    NoteChanged("the script global \"" + global +
                "\" was saved more often than the worlds declare it now: its later values were dropped");
  if (version >= kFirstMapNotesVersion) {
    if (!attach(kMapNotesRecord)) return false;
    game->DeserializeMapNotes(archive);
    if (failed(kMapNotesRecord)) return false;
  }
  if (!attach(kPlayerRecord)) return false;
  game->player.Load(archive, version, *this);
  if (failed(kPlayerRecord) || !attach(kExplorationRecord)) return false;
  SExplorationHost* exploration = game->Exploration();
  if (exploration != nullptr) exploration->LoadState(archive, version);
  if (failed(kExplorationRecord) || !attach(kInventoryRecord)) return false;
  if (exploration != nullptr) game->player.MoveSurfaceMarks(exploration->surfaceWindowOffset);
  if (SInventoryHost* inventory = game->Inventory()) inventory->LoadState(archive);
  if (failed(kInventoryRecord)) return false;
  // Every name of the dictionaries was written for something the save holds: a name no loaded world
  // defines took that with it.
  const std::pair<const Dictionary*, const char*> dictionaries[] = {
      {&itemTypes, "the item type"}, {&monsterTypes, "the monster type"}, {&spells, "the spell"}};
  for (const auto& [dictionary, kind] : dictionaries) {
    for (const auto& entry : dictionary->entries) {
      const char* entryName = entry->name.name;
      if (entry->index == 0 || entry->record != nullptr || entryName == nullptr || *entryName == '\0')
        continue;
      // How many went, and from where.
      std::string what = std::string(kind) + " \"" + entryName + "\"";
      const auto counted = droppedCounts.find({dictionary, entry->index});
      // Nothing of it went when the worlds put their own in the place of all of it.
      if (counted == droppedCounts.end() && replacedNames.count({dictionary, entry->index}) != 0) continue;
      if (counted != droppedCounts.end()) {
        std::vector<std::string> places;
        for (const auto& [place, count] : counted->second)
          places.push_back(std::to_string(count) + " " + place);
        what += " (" + JoinedText(places) + ")";
      }
      NoteDropped(what);
    }
  }
  // The pictures of the player's items stay as the worlds' item types loaded them.

  Place place;
  if (!FindPlace(list, place)) {
    lastRefusal = LoadRefusal::kMissingMap;
    cause = "its map \"" + list.currentMapName + "\" is not in the worlds that opened";
    return false;
  }
  SDungeonWorld* world = place.world;
  SDungeonMap* map = place.map;
  game->currentWorld = world;
  game->itemTypes.BuildRandomTables();
  if (place.fallback) {
    if (exploration != nullptr) {
      exploration->cellX = game->viewRadius + place.x;
      exploration->cellY = game->viewRadius + place.y;
    }
    std::string what = "the map \"" + list.currentMapName + "\" of the world \"" + list.currentWorldId +
                       "\" is in no loaded world";
    if (!place.missingStarts.empty())
      what += ", nor is the start map \"" + place.missingStarts[0] + "\" of the save's start-location code " +
              std::to_string(list.startLocation);
    NoteChanged(what + ": the party stands on " + (place.missingStarts.empty() ? "the" : "the world's") +
                " start map \"" + map->name + "\" at (" + std::to_string(place.x) + ", " +
                std::to_string(place.y) + ")");
  } else if (map->IsSurfaceTile() && exploration != nullptr) {
    exploration->ApplySurfaceWindowOffset();
  }

  if (exploration != nullptr) {
    exploration->world = world;
    exploration->map = map;
  }
  world->currentMap = map;
  if (exploration != nullptr) {
    const std::string moved = exploration->BringPartyOntoMap();
    if (!moved.empty()) NoteChanged(moved);
  }
  // The release leads to the jail map's exit, which a later version of the worlds may have taken away;
  // it is looked up as the release looks it up.
  if (exploration != nullptr && exploration->jailFlag != 0) {
    const std::string exit = exploration->jailMapName + "exit";
    const size_t idLength = strnlen(world->id, sizeof(world->id));
    SDungeonWorld* exitWorld = idLength > 0 && std::strncmp(exit.c_str(), world->id, idLength) == 0
                                   ? world
                                   : game->worldList.FindWorld(exit.c_str());
    SDungeonMap* exitMap = nullptr;
    if (exitWorld == nullptr || exitWorld->FindEntry(exit.c_str(), &exitMap) == nullptr || exitMap == nullptr)
      NoteChanged("the party is in jail, and the jail map's exit \"" + exit +
                  "\" is in no loaded world: the release will leave the party where it stands");
  }
  if (SConversationHost* conversation = game->Conversation()) conversation->Attach(game);
  game->LeaveSuspendedStates();
  return true;
}

// ---- slots

bool SSaveManager::SaveToSlot(uint32_t slot) {
  return WriteSave(SlotFileName(slot));
}

void SSaveManager::RemoveStaleTemporarySaves() {
  if (game == nullptr || game->userDataFolder.empty()) return;
  Daxo::AtomicFile::RemoveStaleTemporaries(game->userDataFolder, &IsSaveFileName);
}

bool SSaveManager::LoadFromSlot(uint32_t slot) {
  return LoadSave(SlotFileName(slot));
}

bool SSaveManager::SlotExists(uint32_t slot) {
  if (game == nullptr || game->fileStore == nullptr) return false;
  return game->fileStore->OpenFile(SlotFileName(slot), true) != nullptr;
}

bool SSaveManager::DeleteSlot(uint32_t slot) {
  if (game == nullptr || game->fileStore == nullptr) return false;
  game->fileStore->DeleteFile(SlotFileName(slot));
  return !SlotExists(slot);
}

std::unique_ptr<SSaveSlotInfo> SSaveManager::ReadSlotInfo(int32_t slot) {
  if (game == nullptr) return nullptr;
  PdbFile file(game, game->fileStore.get());
  if (!OpenSaveFile(SlotFileName(static_cast<uint32_t>(slot)), file)) return nullptr;

  auto info = std::make_unique<SSaveSlotInfo>();
  info->headerRecord = file.ReadRecord(kHeaderRecord);
  if (!info->headerRecord) return nullptr;
  SArchive archive(game);
  archive.SetChecking(true);
  archive.AttachRecord(*info->headerRecord);
  Header header;
  if (!ReadHeader(archive, header)) return nullptr;

  std::unique_ptr<PdbRecord> record = file.ReadRecord(kDictionaryRecord);
  if (!record) return nullptr;
  archive.AttachRecord(*record);
  DeserializeDictionaries(archive);
  if (archive.HasFailed()) return nullptr;

  record = file.ReadRecord(kPlayerRecord);
  if (!record) return nullptr;
  archive.AttachRecord(*record);
  summaryPlayer.Reset();
  tablesComplete = HoldsEveryGameWorld();
  summaryPlayer.Load(archive, header.version, *this);
  tablesComplete = true;
  if (archive.HasFailed()) return nullptr;

  info->version = header.version;
  info->slot = slot;
  info->mapTitle = header.mapTitle;
  info->timeText = header.timeText;
  info->playerName = summaryPlayer.name;
  info->thumbnailPixels = header.thumbnail;
  bool large = header.version >= kFirstLargeThumbnailVersion;
  info->thumbnailWidth = large ? 256 : 80;
  info->thumbnailHeight = large ? 144 : 50;
  return info;
}

bool SSaveManager::IsQuickSaveNewer() {
  if (game == nullptr || game->fileStore == nullptr) return false;
  return game->fileStore->GetFileTime(kQuickSaveName) > game->fileStore->GetFileTime(SlotFileName(0));
}

std::string SSaveManager::ChooseContinueSave() {
  bool quickSaveExists = game != nullptr && game->fileStore != nullptr &&
                         game->fileStore->OpenFile(kQuickSaveName, true) != nullptr;
  if (!SlotExists(0) || (quickSaveExists && IsQuickSaveNewer())) return kQuickSaveName;
  return SlotFileName(0);
}

bool SSaveManager::StartNewGame() {
  game->LeaveSuspendedStates();
  game->ResetGameData();
  if (SExplorationHost* exploration = game->Exploration()) exploration->Reset();
  StopSounds();
  OpenGameWorlds();
  game->ReloadSoundsAndItems();
  game->currentWorld = game->worldList.FindWorld("base");
  game->itemTypes.BuildRandomTables();
  game->ResolveMedia();
  game->player.Reset();
  game->player.NewCharacter();
  // The new player's item pictures were loaded with the item types above.
  game->itemTypes.BuildRandomTables();
  return true;
}

const void* SSaveManager::ResolveIndex(const Dictionary& dictionary, uint16_t index) {
  for (const auto& entry : dictionary.entries) {
    if (entry->index == index) return entry->record;
  }
  return nullptr;
}

std::string SSaveManager::JoinedText(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

const char* SSaveManager::SavedName(const Dictionary& dictionary, uint16_t index) {
  for (const auto& entry : dictionary.entries)
    if (entry->index == index && entry->name.name != nullptr) return entry->name.name;
  return "";
}

const void* SSaveManager::ResolveSavedIndex(const Dictionary& dictionary, uint16_t index, SArchive& archive) {
  // The writer enters every item type, monster type and spell by its name, never as the empty name.
  if (index == 0) {
    archive.Reject("the name index 0 stands for no name");
    return nullptr;
  }
  // A full dictionary writes its last index for every further name.
  if (index >= dictionary.count && !(dictionary.count == 0xFFFF && index == 0xFFFF)) {
    archive.Reject("the name index " + std::to_string(index) + " is past the " +
                   std::to_string(dictionary.count) + " names of its dictionary");
    return nullptr;
  }
  return ResolveIndex(dictionary, index);
}
