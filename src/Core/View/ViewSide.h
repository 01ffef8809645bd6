#pragma once

#include <cstdint>

// What is fixed to the four walls of one storey of a cell, by side k (0 north, 1 east, 2 south,
// 3 west). A position packs X + 1, Z + 1 and Y + 1 in thirtieths into bits 0-4, 5-9 and 10-14.
struct ViewSide {
  static constexpr uint16_t kStandsOut = 1u << 15;

  uint16_t position[4];
  uint16_t image[4];
  uint16_t panel[4];
  uint16_t variant[4];
  int16_t overlayPosition[4];  // negative: painted onto the wall block's face
  uint16_t overlayImage[4];
  uint16_t overlayVariant[4];
  uint16_t shelf[4];  // item-pile slot in bits 0-14
  uint16_t code[4];
};
static_assert(sizeof(ViewSide) == 72, "a view side record is 72 bytes");
