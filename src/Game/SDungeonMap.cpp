#include "Game/SDungeonMap.h"

#include <cstring>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SItemList.h"

SDungeonMap* SDungeonMap::FindByName(const std::vector<SDungeonMap*>& maps, const char* name) {
  if (name == nullptr) return nullptr;
  for (SDungeonMap* map : maps) {
    if (map != nullptr && map->name == name) return map;
  }
  return nullptr;
}

// Entries, monsters, item piles and effect lists are not kept by a map yet: their lists are saved
// empty, and a save that holds some cannot be taken.
void SDungeonMap::SaveState(SArchive& archive) {
  archive.SerializeTag(kStateTag);
  archive.SerializeUInt(lastVisit);
  archive.SerializeByte(nextMonsterId);
  archive.SerializeByte(nextPileId);
  uint16_t entries = 0;
  archive.SerializeShort(entries);
  archive.SerializeByte(exploredState);
  if (lastVisit != 0) {
    uint16_t none = 0;
    archive.SerializeShort(none);  // monsters
    archive.SerializeShort(none);  // item piles
    archive.SerializeShort(none);  // effect lists
  }
}

void SDungeonMap::LoadState(SArchive& archive, int version, SSaveManager&) {
  archive.SerializeTag(kStateTag);
  uint32_t visit = 0;
  archive.SerializeUInt(visit);
  uint8_t monsterId = nextMonsterId;
  uint8_t pileId = nextPileId;
  if (version >= 93) {
    archive.SerializeByte(monsterId);
    archive.SerializeByte(pileId);
  }
  uint16_t entries = 0;
  archive.SerializeShort(entries);
  if (entries != 0) archive.Reject();
  uint8_t explored = 0;
  archive.SerializeByte(explored);
  if (explored > 2) {
    if (!archive.IsChecking()) FATAL_ERROR("Game/SDungeonMap", 1429);
    archive.Reject();
  } else if (explored == 2) {
    archive.Reject();  // a partly explored map needs the map's size
  }
  if (visit != 0) {
    uint16_t count = 0;
    archive.SerializeShort(count);  // monsters
    if (count != 0) archive.Reject();
    archive.SerializeShort(count);  // item piles
    if (count != 0) archive.Reject();
    if (version >= 92) {
      archive.SerializeShort(count);  // effect lists
      if (count != 0) archive.Reject();
    }
  }
  if (archive.HasFailed()) return;
  lastVisit = visit;
  nextMonsterId = monsterId;
  nextPileId = pileId;
  exploredState = explored;
}

SDungeonMap::SDungeonMap() = default;
SDungeonMap::~SDungeonMap() = default;

SItemList* SDungeonMap::FindItemPileById(uint8_t id) const {
  for (const auto& pile : itemPiles)
    if (pile != nullptr && pile->id == id) return pile.get();
  return nullptr;
}
