#pragma once

#include <cstdint>

// Three colour ranges: hue, saturation and lightness shifts, active flags and hue bounds (27 bytes).
struct __attribute__((packed)) SColourRanges {
  int16_t shiftA[3];
  int16_t shiftB[3];
  int16_t shiftC[3];
  uint8_t enabled[3];
  uint8_t low[3];
  uint8_t high[3];
};
static_assert(sizeof(SColourRanges) == 27, "the colour-range record is 27 bytes");

// A media variant: colour ranges for the colourised drawing and a replacement RGB565 palette.
class SMediaVariant {
 public:
  SColourRanges ranges{};
  const uint16_t* palette = nullptr;
};
