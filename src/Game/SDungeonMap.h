#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One map of a world.
class SDungeonMap {
 public:
  static constexpr uint16_t kSlowRain = 0x800;

  // The first map with that name, or null.
  static SDungeonMap* FindByName(const std::vector<SDungeonMap*>& maps, const char* name);

  std::string name;  // the map id
  std::string title;
  uint8_t surfaceTile = 0;
  uint16_t flags = 0;
  uint16_t rainColourDay = 0;  // RGB565
  uint16_t rainColourNight = 0;
};
