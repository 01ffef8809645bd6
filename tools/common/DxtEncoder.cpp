/*
 * Compresses one 4x4 square of RGBA into a DXT1 or DXT5 block. Both entry points share
 * EncodeColours, which finds the colour box, orders its corners to select the block's mode,
 * rebuilds the palette as a decoder would and picks an index per pixel. DXT5 writes its alpha half
 * first and has the colours coded without transparency.
 */
#include "common/DxtEncoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace OrvaneTools {

namespace {

// Rounds to the nearest step: 128 gives (128 * 31 + 127) / 255 = 16 in five bits.
uint16_t To565(const int rgb[3]) {
  return static_cast<uint16_t>((rgb[0] * 31 + 127) / 255 << 11 | (rgb[1] * 63 + 127) / 255 << 5 |
                               (rgb[2] * 31 + 127) / 255);
}

void From565(uint16_t c, int rgb[3]) {
  const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  rgb[0] = r << 3 | r >> 2;
  rgb[1] = g << 2 | g >> 4;
  rgb[2] = b << 3 | b >> 2;
}

void EncodeColours(const uint8_t rgba[64], bool allowTransparent, uint8_t block[8]) {
  bool transparent[16] = {};
  bool anyTransparent = false;
  int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  for (int p = 0; p < 16; ++p) {
    // Transparent pixels stay out of the colour box, so their hidden colours cannot stretch it.
    if (allowTransparent && rgba[p * 4 + 3] < 128) {
      transparent[p] = anyTransparent = true;
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min<int>(low[i], rgba[p * 4 + i]);
      high[i] = std::max<int>(high[i], rgba[p * 4 + i]);
    }
  }
  if (low[0] > high[0]) std::fill(low, low + 3, 0), std::fill(high, high + 3, 0);  // all transparent
  uint16_t c0 = To565(high), c1 = To565(low);
  // Four colours need c0 > c1; three colours and the transparent entry need c0 <= c1.
  if (anyTransparent ? c0 > c1 : c0 < c1) std::swap(c0, c1);
  int palette[4][3];
  // Distances are measured from the rounded end points, which are what a decoder sees, not from
  // the original corners.
  From565(c0, palette[0]);
  From565(c1, palette[1]);
  const bool fourColours = c0 > c1;
  for (int i = 0; i < 3; ++i) {
    if (fourColours) {
      palette[2][i] = (2 * palette[0][i] + palette[1][i]) / 3;
      palette[3][i] = (palette[0][i] + 2 * palette[1][i]) / 3;
    } else {
      palette[2][i] = (palette[0][i] + palette[1][i]) / 2;
      palette[3][i] = 0;
    }
  }
  uint32_t indices = 0;
  for (int p = 0; p < 16; ++p) {
    int best = 0;
    if (transparent[p]) {
      best = 3;
    } else {
      int bestDistance = INT_MAX;
      // With three colours, entry 3 is the transparent one, so opaque pixels must not search it.
      // This also covers a block of one colour, where c0 == c1.
      for (int e = 0; e < (fourColours ? 4 : 3); ++e) {
        int distance = 0;
        for (int i = 0; i < 3; ++i) {
          const int d = palette[e][i] - rgba[p * 4 + i];
          distance += d * d;
        }
        // The strict comparison keeps the lowest index on a tie, so a block of one colour uses
        // entry 0 throughout and reads the same in either mode.
        if (distance < bestDistance) bestDistance = distance, best = e;
      }
    }
    indices |= uint32_t(best) << (2 * p);
  }
  block[0] = static_cast<uint8_t>(c0);
  block[1] = static_cast<uint8_t>(c0 >> 8);
  block[2] = static_cast<uint8_t>(c1);
  block[3] = static_cast<uint8_t>(c1 >> 8);
  for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
}

}  // namespace

void DxtEncoder::EncodeDxt1(const uint8_t rgba[64], uint8_t block[8]) {
  EncodeColours(rgba, true, block);
}

// The end points are the largest and smallest alpha, so a0 is never below a1. For 255 and 0, entry
// 2 is 6 * 255 / 7 = 218, and an alpha of 210 takes it.
void DxtEncoder::EncodeDxt5(const uint8_t rgba[64], uint8_t block[16]) {
  int a0 = 0, a1 = 255;
  for (int p = 0; p < 16; ++p) {
    a0 = std::max<int>(a0, rgba[p * 4 + 3]);
    a1 = std::min<int>(a1, rgba[p * 4 + 3]);
  }
  // With a0 > a1 the eight values run from a0 to a1; with a0 == a1 every entry 0 is exact.
  int values[8] = {a0, a1};
  for (int i = 1; i < 7; ++i) values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  uint64_t bits = 0;
  for (int p = 0; p < 16; ++p) {
    int best = 0, bestDistance = INT_MAX;
    for (int e = 0; e < (a0 > a1 ? 8 : 1); ++e) {
      const int distance = std::abs(values[e] - rgba[p * 4 + 3]);
      if (distance < bestDistance) bestDistance = distance, best = e;
    }
    // Sixteen 3-bit indices fill 48 bits, the six bytes written after the end points.
    bits |= uint64_t(best) << (3 * p);
  }
  block[0] = static_cast<uint8_t>(a0);
  block[1] = static_cast<uint8_t>(a1);
  for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
  EncodeColours(rgba, false, block + 8);
}

}  // namespace OrvaneTools
