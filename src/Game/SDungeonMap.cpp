#include "Game/SDungeonMap.h"

SDungeonMap* SDungeonMap::FindByName(const std::vector<SDungeonMap*>& maps, const char* name) {
  if (name == nullptr) return nullptr;
  for (SDungeonMap* map : maps) {
    if (map != nullptr && map->name == name) return map;
  }
  return nullptr;
}
