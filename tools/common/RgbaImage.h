#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvaneTools {

// A plain picture for tools and tests: rows top to bottom, 4 bytes per pixel R, G, B, A.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

  uint8_t* At(int x, int y) { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
  const uint8_t* At(int x, int y) const {
    return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  }
};

}  // namespace OrvaneTools
