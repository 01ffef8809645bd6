#pragma once

#include <cstdint>

// Packs colours to the 5-6-5 bits the drawing code takes; each channel is truncated.
struct Rgb565 {
  static constexpr uint16_t FromRgb888(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>((r * 31 / 255) << 11 | (g * 63 / 255) << 5 | (b * 31 / 255));
  }
  // A colour with red in the lowest byte (0xAABBGGRR); alpha is dropped.
  static constexpr uint16_t FromAbgr(uint32_t abgr) {
    return FromRgb888(static_cast<uint8_t>(abgr), static_cast<uint8_t>(abgr >> 8),
                      static_cast<uint8_t>(abgr >> 16));
  }
};
