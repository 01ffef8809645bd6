#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/SItemList.h"

class SArchive;
class SItemList;
class SSaveManager;

// One map of a world.
class SDungeonMap {
 public:
  static constexpr uint16_t kSlowRain = 0x800;
  // The map state record's tag.
  static constexpr uint8_t kStateTag = 2;

  // The first map with that name, or null.
  static SDungeonMap* FindByName(const std::vector<SDungeonMap*>& maps, const char* name);

  // The map's changeable state in a save.
  void SaveState(SArchive& archive);
  void LoadState(SArchive& archive, int version, SSaveManager& saveManager);

  std::string name;  // the map id
  std::string title;
  uint8_t surfaceTile = 0;
  uint16_t flags = 0;
  uint16_t rainColourDay = 0;  // RGB565
  uint16_t rainColourNight = 0;
  uint32_t lastVisit = 0;  // game minute of the last visit, 0 never
  uint8_t nextMonsterId = 1;
  uint8_t nextPileId = 1;
  // 0 nothing explored, 1 everything.
  uint8_t exploredState = 0;

  // ---- The map's item piles, by their ids (map objects keep items in them).
  SDungeonMap();
  ~SDungeonMap();
  SItemList* FindItemPileById(uint8_t id) const;
  std::vector<std::unique_ptr<SItemList>> itemPiles;
};
