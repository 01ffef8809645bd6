#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"

// A loaded world: its id, title and maps.
class SDungeonWorld {
 public:
  SDungeonWorld();
  ~SDungeonWorld();

  char id[4] = {0, 0, 0, 0};
  std::string title;
  std::vector<std::unique_ptr<SDungeonMap>> maps;
  SDungeonMap* currentMap = nullptr;
  uint8_t startLocation = 0;  // 1, 2 or another value
};
