#pragma once

#include <cstddef>
#include <cstdint>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Decodes DXT1 to DXT5 blocks to RGBA. DXT2 and DXT4 are read as DXT3 and DXT5 (their colours stay
// premultiplied).
class DxtDecoder {
 public:
  // One 4x4 block into 64 bytes of RGBA, rows top to bottom. `dxtVersion` is 1 to 5.
  static void DecodeBlock(int dxtVersion, const uint8_t* block, uint8_t rgba[64]);

  // A whole level of `width` x `height` pixels from its blocks; false when `size` is too small.
  static bool DecodeLevel(int dxtVersion, const uint8_t* blocks, size_t size, int width, int height,
                          RgbaImage& out);

  static size_t BlockBytes(int dxtVersion) { return dxtVersion == 1 ? 8 : 16; }
};

}  // namespace OrvaneTools
