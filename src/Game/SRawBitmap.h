#pragma once

#include <cstdint>

// The game data's own paletted picture, laid out as stored: a format byte (0 one 8-bit index per
// pixel, 1 one 8-bit index per 2 x 2 block, 2 one 16-bit index per 2 x 2 block), width and height,
// the indexes from the eighth byte, padded to an even length, then the RGB565 palette.
struct SRawBitmap {
  uint8_t format;
  uint8_t reserved0;
  uint16_t width;
  uint16_t height;
  uint16_t reserved1;

  const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(this) + 8; }
  const uint16_t* GetPalette() const;
};
static_assert(sizeof(SRawBitmap) == 8, "the raw bitmap header is 8 bytes");
