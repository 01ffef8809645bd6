#pragma once

#include <cstdint>
#include <vector>

namespace OrvaneTools {

// A format-0 raw bitmap as the game holds one in memory (SRawBitmap): the header, one palette index
// per pixel padded to a whole word, then the RGB565 palette. Words keep the header's fields aligned.
std::vector<uint16_t> RawBitmapWords(int32_t width, int32_t height, const std::vector<uint8_t>& indexes,
                                     const std::vector<uint16_t>& palette);

}  // namespace OrvaneTools
