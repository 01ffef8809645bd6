#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Writes 8-bit RGBA PNG files (libpng's simplified interface).
class PngWriter {
 public:
  // Throws std::runtime_error when libpng fails.
  static std::vector<uint8_t> Encode(const RgbaImage& image);
  // Writes the whole file or leaves the old one; false on failure.
  static bool Write(const std::string& path, const RgbaImage& image);
};

}  // namespace OrvaneTools
