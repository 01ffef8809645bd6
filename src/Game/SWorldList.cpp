#include "Game/SWorldList.h"

#include <cstring>

#include "Game/SDungeonWorld.h"

SWorldList::SWorldList() = default;

SWorldList::~SWorldList() = default;

SDungeonWorld* SWorldList::FindWorld(const char* id) const {
  if (id == nullptr) return nullptr;
  for (const auto& world : worlds) {
    if (std::strncmp(world->id, id, 4) == 0) return world.get();
  }
  return nullptr;
}

void SWorldList::DeleteWorlds() {
  worlds.clear();
}
