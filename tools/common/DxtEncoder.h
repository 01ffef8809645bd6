#pragma once

#include <cstdint>

namespace OrvaneTools {

// A simple block encoder: the end points are the corners of the block's colour box, each pixel takes
// the nearest palette entry. Good enough for generated pictures; not tuned for quality.
class DxtEncoder {
 public:
  // 64 bytes of RGBA (4x4, rows top to bottom) into 8 bytes; pixels with alpha below 128 become the
  // transparent entry.
  static void EncodeDxt1(const uint8_t rgba[64], uint8_t block[8]);
  // 64 bytes of RGBA into 16 bytes: interpolated alpha, then a four-colour block.
  static void EncodeDxt5(const uint8_t rgba[64], uint8_t block[16]);
};

}  // namespace OrvaneTools
