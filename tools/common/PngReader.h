#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/RgbaImage.h"

namespace OrvaneTools {

// Reads PNG files of any colour type into 8-bit RGBA (libpng's simplified interface).
class PngReader {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or decoded.
  static RgbaImage Read(const std::string& path);
  static RgbaImage Decode(const uint8_t* data, size_t size);
};

}  // namespace OrvaneTools
