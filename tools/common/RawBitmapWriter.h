#pragma once

#include <cstdint>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Writes the game data's own paletted pictures: format byte, a spare byte, u16 width and height
// (little-endian), two spare bytes, one 8-bit index per pixel, padding to an even length, then an
// RGB565 palette of up to 256 colours. Palette colour 0xFFFF is the transparent key.
class RawBitmapWriter {
 public:
  static constexpr uint16_t kTransparent = 0xFFFF;

  // Pixels with alpha below 128 become the key when `keyed` is set (and are drawn opaque otherwise);
  // an opaque pure white is nudged to 0xFFDF so that it never reads as the key. More than 256
  // colours are reduced by median cut. Throws std::invalid_argument for sizes outside 1..65535.
  static std::vector<uint8_t> Write(const RgbaImage& image, bool keyed = true);

  static uint16_t ToRgb565(uint8_t r, uint8_t g, uint8_t b);
};

}  // namespace OrvaneTools
