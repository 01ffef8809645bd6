#pragma once

#include <cstdint>

#include "Core/SName.h"

class SGame;

// One placeable kind of monster or townsperson: its statistics and nature.
class SMonsterType {
 public:
  static constexpr uint8_t kCategoryPerson = 4;
  static constexpr uint8_t kFlagAggressive = 0x04;

  SGame* game = nullptr;
  SName name;
  uint16_t maxHitPoints = 0;
  uint8_t category = 0;
  uint8_t flags = 12;
};
