#pragma once

#include <cstdint>

namespace Daxo {

// A 32-bit colour stored as the bytes B, G, R, A (ARGB with blue in the lowest byte).
struct Color32 {
  uint8_t b = 0;
  uint8_t g = 0;
  uint8_t r = 0;
  uint8_t a = 0;

  static Color32 FromRgb565(uint16_t rgb565);
};

}  // namespace Daxo
