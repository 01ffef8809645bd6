#pragma once

#include <cstdint>
#include <string>

// One recall mark: a remembered place the recall spell returns to.
struct SMarkSlot {
  std::string worldId;
  std::string worldName = "-";
  std::string mapName;
  std::string mapTitle;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t facing = 0;
};
