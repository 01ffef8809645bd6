#include "Game/SDungeonWorld.h"

#include <cstring>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SMapObjects.h"

SDungeonWorld::SDungeonWorld() = default;

SDungeonWorld::~SDungeonWorld() {
  if (worldMapPicture != nullptr) delete worldMapPicture->record;
}

bool SDungeonWorld::SaveState(PdbWriter& writer, SArchive& archive, uint32_t recordNumber,
                              SSaveManager& saveManager) {
  if (recordNumber + maps.size() > 0xFFFF) return false;
  archive.Rewind();
  archive.SerializeTag(kStateTag);
  archive.SerializeInt(partyX);
  archive.SerializeInt(partyY);
  archive.SerializeInt(partyTime);
  uint16_t count = static_cast<uint16_t>(maps.size());
  archive.SerializeShort(count);
  for (size_t i = 0; i < maps.size(); ++i) {
    archive.SerializeString(maps[i]->name);
    uint16_t number = static_cast<uint16_t>(recordNumber + 1 + i);
    archive.SerializeShort(number);
  }
  writer.AddRecord(static_cast<uint16_t>(recordNumber), archive.GetBuffer(), archive.GetSize());
  for (size_t i = 0; i < maps.size(); ++i) {
    archive.Rewind();
    maps[i]->SaveState(archive, saveManager);
    writer.AddRecord(static_cast<uint16_t>(recordNumber + 1 + i), archive.GetBuffer(), archive.GetSize());
  }
  return true;
}

namespace {

struct ListedMap {
  std::string name;
  uint16_t record;
};

// The world record's own fields; the archive reads from the record, which must outlive it.
void ReadWorldRecord(SArchive& archive, int version, int32_t& x, int32_t& y, int32_t& time,
                     std::vector<ListedMap>& listed) {
  archive.SerializeTag(SDungeonWorld::kStateTag);
  if (version > 90) {
    archive.SerializeInt(x);
    archive.SerializeInt(y);
  }
  if (version >= 100) archive.SerializeInt(time);
  uint16_t count = 0;
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    ListedMap map;
    archive.SerializeString(map.name);
    archive.SerializeShort(map.record);
    listed.push_back(std::move(map));
  }
}

}  // namespace

void SDungeonWorld::LoadState(PdbFile& database, SArchive& archive, int version, uint16_t recordNumber,
                              SSaveManager& saveManager) {
  std::unique_ptr<PdbRecord> record = database.ReadRecord(recordNumber);
  if (!record) {
    archive.Reject();
    return;
  }
  archive.AttachRecord(*record);
  std::vector<ListedMap> listed;
  ReadWorldRecord(archive, version, partyX, partyY, partyTime, listed);
  for (const ListedMap& entry : listed) {
    SDungeonMap* map = FindMap(entry.name.c_str());
    if (map == nullptr) continue;
    std::unique_ptr<PdbRecord> mapRecord = database.ReadRecord(entry.record);
    if (!mapRecord) {
      archive.Reject();
      return;
    }
    archive.AttachRecord(*mapRecord);
    map->LoadState(archive, version, saveManager);
  }
}

bool SDungeonWorld::CheckState(PdbFile& database, int version, uint16_t recordNumber,
                               SSaveManager& saveManager, const SDungeonWorld* world) {
  std::unique_ptr<PdbRecord> record = database.ReadRecord(recordNumber);
  if (!record) return false;
  SArchive archive(nullptr);
  archive.SetChecking(true);
  archive.AttachRecord(*record);
  int32_t x = 0, y = 0, time = 0;
  std::vector<ListedMap> listed;
  ReadWorldRecord(archive, version, x, y, time, listed);
  if (archive.HasFailed()) return false;
  for (const ListedMap& entry : listed) {
    std::unique_ptr<PdbRecord> mapRecord = database.ReadRecord(entry.record);
    if (!mapRecord) return false;
    // A map of the loaded world is checked at its own size; a name it lacks is skipped on loading.
    SDungeonMap scratch;
    if (world != nullptr) {
      const SDungeonMap* map = world->FindMap(entry.name.c_str());
      if (map == nullptr) continue;
      scratch.flags = map->flags;
      scratch.width = map->width;
      scratch.height = map->height;
      scratch.AllocExploredBits();
    }
    archive.AttachRecord(*mapRecord);
    scratch.LoadState(archive, version, saveManager);
    if (archive.HasFailed()) return false;
  }
  return true;
}

SDungeonMap* SDungeonWorld::FindMap(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const auto& map : maps)
    if (!map->name.empty() && map->name == name) return map.get();
  return nullptr;
}

bool SDungeonWorld::ReadInfo(PdbFile& file) {
  std::unique_ptr<PdbRecord> record = file.ReadRecord(PdbFile::kWorldHeaderRecord);
  if (record == nullptr)
    FATAL_ERROR_DETAIL("Game/SDungeonWorld", 60, "The world header is missing from \"%s\"",
                       file.GetName().c_str());
  SArchive archive(nullptr);
  archive.AttachRecord(*record);
  int32_t headerValue = 0;
  archive.SerializeInt(headerValue);
  archive.SerializeTag(0x9E);
  archive.SerializeTag(0x49);
  archive.SerializeTag(0x11);
  archive.SerializeByte(version);
  uint8_t byteA = 0, byteB = 0;
  archive.SerializeByte(byteA);
  archive.SerializeByte(byteB);
  std::string worldId, furtherText;
  archive.SerializeString(title);
  archive.SerializeString(worldId);
  archive.SerializeString(furtherText);
  std::memset(id, 0, sizeof(id));
  std::memcpy(id, worldId.data(), worldId.size() < sizeof(id) ? worldId.size() : sizeof(id));
  startLocation = 1;
  if (version >= 119) archive.SerializeByte(startLocation);
  secondKind = 0;
  if (version >= 122) archive.SerializeByte(secondKind);
  archive.SerializeShort(surfaceWidth);
  archive.SerializeShort(surfaceHeight);
  archive.SerializeString(surfacePrefix);
  return true;
}

void SDungeonWorld::BuildLocalIndexes(const SMapObjects& objects, const SMediaStore& store) {
  mapObjectIndexes.assign(localMapObjects.size(), SMapObjects::kNoIndex);
  for (size_t i = 1; i < localMapObjects.size(); ++i)
    mapObjectIndexes[i] = objects.IndexOf(localMapObjects[i]);
  mediaVariantIndexes.assign(localMediaVariants.size(), SMediaStore::kNoIndex);
  for (size_t i = 1; i < localMediaVariants.size(); ++i)
    mediaVariantIndexes[i] = store.IndexOfVariant(localMediaVariants[i]);
}

namespace {

uint16_t Translate(const std::vector<uint16_t>& indexes, uint16_t number, const SArchive& archive, int line,
                   const char* what) {
  if (number == 0) return 0xFFFF;
  if (number >= indexes.size())
    FATAL_ERROR_DETAIL("Game/SDungeonWorld", line, "%s number %u is not in the local table in \"%s\"", what,
                       unsigned(number), archive.GetRecordName().c_str());
  return indexes[number];
}

}  // namespace

uint16_t SDungeonWorld::MapObjectIndex(uint16_t number, const SArchive& archive) const {
  return Translate(mapObjectIndexes, number, archive, 460, "Map object");
}

uint16_t SDungeonWorld::MediaVariantIndex(uint16_t number, const SArchive& archive) const {
  return Translate(mediaVariantIndexes, number, archive, 461, "Media variant");
}

SMonsterType* SDungeonWorld::LocalMonsterType(uint16_t number) const {
  return number != 0 && number < localMonsterTypes.size() ? localMonsterTypes[number] : nullptr;
}
