#pragma once

#include <cstdint>

#include "Core/SNameCopy.h"

// One active effect on the player, in the list of its category.
class SPlayerEffect {
 public:
  SNameCopy name;                // the disease, spell or creature the effect concerns, or null
  const void* source = nullptr;  // the record that caused it; not owned
  int16_t value = 0;
  uint32_t minutes = 0;  // 0: until removed
  uint8_t category = 0;
  uint8_t sourceKind = 0;
  uint8_t parameter = 0;  // attribute or skill number
};
