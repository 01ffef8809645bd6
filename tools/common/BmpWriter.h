#pragma once

#include <cstdint>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Writes Windows bitmaps with the 40-byte header, rows bottom to top: 24 bits (alpha dropped) or
// 32 bits (B, G, R, A).
class BmpWriter {
 public:
  // `bitsPerPixel` is 24 or 32; throws std::invalid_argument otherwise.
  static std::vector<uint8_t> Write(const RgbaImage& image, int bitsPerPixel);
};

}  // namespace OrvaneTools
