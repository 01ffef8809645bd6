#pragma once

#include <cstdint>

#include "Core/SName.h"

// One of the six character classes, compiled in: its key, texts and the six skills it lists.
class SClass {
 public:
  static constexpr int kSkillCount = 6;

  SName key;
  const char* name = nullptr;
  const char* description = nullptr;
  uint8_t skills[kSkillCount] = {};
  uint8_t flag = 1;  // 1 in every row; no rule reads it
};
