#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Writes 8-bit RGBA PNG files (libpng's simplified interface).
class PngWriter {
 public:
  // Files kept in the repository are packed small; pictures that are only read back or looked at once
  // (shots of a run, the difference images of a failed comparison) are written several times faster.
  enum class Packing : uint8_t { kSmall, kFast };

  // Throws std::runtime_error when libpng fails.
  static std::vector<uint8_t> Encode(const RgbaImage& image, Packing packing = Packing::kSmall);
  // Writes the whole file or leaves the old one; false on failure.
  static bool Write(const std::string& path, const RgbaImage& image, Packing packing = Packing::kSmall);
};

}  // namespace OrvaneTools
