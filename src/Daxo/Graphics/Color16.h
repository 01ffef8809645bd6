#pragma once

#include <cstdint>

namespace Daxo {

// A 16-bit ARGB 1-5-5-5 colour.
struct Color16 {
  uint16_t value = 0;

  // Widens each channel to 8 bits and narrows it again, both with truncating divisions.
  static Color16 FromRgb565(uint16_t rgb565);
};

}  // namespace Daxo
