#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/RgbaImage.h"

namespace OrvaneTest {

// The relative luminance of an sRGB pixel (its first three bytes).
inline double Luminance(const uint8_t* p) {
  auto linear = [](uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast ratio of two pixels, 1 to 21.
inline double Contrast(const uint8_t* a, const uint8_t* b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of a rectangle of a frame, darkest first.
inline std::vector<const uint8_t*> PixelsByLuminance(const OrvaneTools::RgbaImage& frame, int x, int y,
                                                     int width, int height) {
  std::vector<std::pair<double, const uint8_t*>> levels;
  for (int row = std::max(y, 0); row < std::min(y + height, frame.height); ++row)
    for (int column = std::max(x, 0); column < std::min(x + width, frame.width); ++column)
      levels.emplace_back(Luminance(frame.At(column, row)), frame.At(column, row));
  std::stable_sort(levels.begin(), levels.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const uint8_t*> pixels;
  for (const auto& level : levels) pixels.push_back(level.second);
  return pixels;
}

// Text on a picture, in a rectangle around it that holds nothing else: the picture is what most of the
// rectangle shows, the ink its darkest pixel (dark ink) or its lightest (light ink). 0 for an empty
// rectangle.
enum class Ink { kDark, kLight };
inline double InkContrast(const OrvaneTools::RgbaImage& frame, int x, int y, int width, int height, Ink ink) {
  const std::vector<const uint8_t*> pixels = PixelsByLuminance(frame, x, y, width, height);
  if (pixels.empty()) return 0;
  return Contrast(pixels[pixels.size() / 2], ink == Ink::kDark ? pixels.front() : pixels.back());
}

}  // namespace OrvaneTest
