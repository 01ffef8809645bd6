#pragma once

#include <cstdint>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Writes DDS files the engine reads: DXT1 or DXT5 blocks, optionally with a full mip chain
// (box-filtered down to 1 x 1).
class DdsWriter {
 public:
  enum class Format { Dxt1, Dxt5 };

  // The picture's width and height must be multiples of 4; throws std::invalid_argument otherwise.
  static std::vector<uint8_t> Write(const RgbaImage& image, Format format, bool mipmaps = false);
};

}  // namespace OrvaneTools
