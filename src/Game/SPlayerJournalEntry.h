#pragma once

#include <cstdint>

#include "Core/SNameCopy.h"

// One quest the character knows.
struct SPlayerJournalEntry {
  static constexpr uint8_t kSolved = 1;
  static constexpr uint8_t kFailed = 2;

  SNameCopy key;
  uint8_t state = 0;  // 0 known; bit 1 solved, bit 2 failed
};
