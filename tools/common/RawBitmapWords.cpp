/*
 * Lays out a paletted picture in memory in the form the game reads, in a buffer the caller owns.
 */
#include "common/RawBitmapWords.h"

#include <algorithm>

#include "Game/SRawBitmap.h"

namespace OrvaneTools {

std::vector<uint16_t> RawBitmapWords(int32_t width, int32_t height, const std::vector<uint8_t>& indexes,
                                     const std::vector<uint16_t>& palette) {
  const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Four words of header, then the indexes rounded up to whole words: a 3 by 3 picture has 9 index
  // bytes and takes 5 words.
  std::vector<uint16_t> words(4 + (pixelBytes + 1) / 2 + palette.size(), 0);
  auto* raw = reinterpret_cast<SRawBitmap*>(words.data());
  raw->format = 0;
  raw->width = static_cast<uint16_t>(width);
  raw->height = static_cast<uint16_t>(height);
  // Surplus indexes are ignored, and pixels without one keep index 0.
  std::copy_n(indexes.begin(), std::min(indexes.size(), pixelBytes),
              reinterpret_cast<uint8_t*>(words.data() + 4));
  std::copy(palette.begin(), palette.end(), const_cast<uint16_t*>(raw->GetPalette()));
  return words;
}

}  // namespace OrvaneTools
