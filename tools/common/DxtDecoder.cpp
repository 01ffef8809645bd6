/*
 * Turns DXT blocks back into RGBA pixels. DecodeLevel checks the input size, walks the blocks row
 * by row and copies each decoded 4x4 square into the picture. DecodeBlock splits a block into its
 * colour half and, from version 2 on, its alpha half; both helpers fill the same 64-byte buffer.
 */
#include "common/DxtDecoder.h"

namespace OrvaneTools {

namespace {

// The top bits are repeated in the low ones so that the range is filled: red 31 becomes 248 | 7 =
// 255, and 0 stays 0.
void Expand565(uint16_t c, uint8_t rgb[3]) {
  const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
  rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
  rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}

void DecodeColours(const uint8_t* block, bool allowThreeColour, uint8_t rgba[64]) {
  const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
  const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
  uint8_t palette[4][4];
  Expand565(c0, palette[0]);
  Expand565(c1, palette[1]);
  palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
  for (int i = 0; i < 3; ++i) {
    const int a = palette[0][i], b = palette[1][i];
    // In DXT1 the order of the two end points chooses the mode: c0 > c1 gives two blends by
    // thirds, otherwise one midpoint and a transparent black. The other versions use the thirds
    // whatever the order.
    if (c0 > c1 || !allowThreeColour) {
      palette[2][i] = static_cast<uint8_t>((2 * a + b) / 3);
      palette[3][i] = static_cast<uint8_t>((a + 2 * b) / 3);
    } else {
      palette[2][i] = static_cast<uint8_t>((a + b) / 2);
      palette[3][i] = 0;
    }
  }
  if (c0 <= c1 && allowThreeColour) palette[3][3] = 0;
  const uint32_t indices =
      uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
  for (int p = 0; p < 16; ++p) {
    const uint8_t* colour = palette[(indices >> (2 * p)) & 3];
    for (int i = 0; i < 4; ++i) rgba[p * 4 + i] = colour[i];
  }
}

// Six blended values when a0 > a1; otherwise four, plus fixed 0 and 255. With a0 = 100 and a1 =
// 200, entry 2 is (4 * 100 + 200) / 5 = 120.
void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t rgba[64]) {
  const int a0 = block[0], a1 = block[1];
  int values[8] = {a0, a1};
  if (a0 > a1) {
    for (int i = 1; i < 7; ++i) values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (int i = 1; i < 5; ++i) values[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    values[6] = 0;
    values[7] = 255;
  }
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int p = 0; p < 16; ++p) rgba[p * 4 + 3] = static_cast<uint8_t>(values[(bits >> (3 * p)) & 7]);
}

}  // namespace

void DxtDecoder::DecodeBlock(int dxtVersion, const uint8_t* block, uint8_t rgba[64]) {
  if (dxtVersion == 1) {
    DecodeColours(block, true, rgba);
    return;
  }
  // The colours must come first: they write 255 into every alpha byte, which the alpha half then
  // replaces.
  DecodeColours(block + 8, false, rgba);
  if (dxtVersion <= 3) {
    for (int p = 0; p < 16; ++p) {
      const int nibble = (block[p / 2] >> (4 * (p % 2))) & 15;
      // Times 17 spreads 0 to 15 evenly over 0 to 255.
      rgba[p * 4 + 3] = static_cast<uint8_t>(nibble * 17);
    }
  } else {
    DecodeInterpolatedAlpha(block, rgba);
  }
}

bool DxtDecoder::DecodeLevel(int dxtVersion, const uint8_t* blocks, size_t size, int width, int height,
                             RgbaImage& out) {
  // Partial blocks count as whole: 5 x 5 pixels need 2 x 2 blocks, 32 bytes in DXT1. When the data
  // is too short, `out` is left as it was.
  const size_t across = (size_t(width) + 3) / 4, down = (size_t(height) + 3) / 4;
  if (across * down * BlockBytes(dxtVersion) > size) return false;
  out = RgbaImage(width, height);
  uint8_t rgba[64];
  for (size_t by = 0; by < down; ++by) {
    for (size_t bx = 0; bx < across; ++bx) {
      DecodeBlock(dxtVersion, blocks + (by * across + bx) * BlockBytes(dxtVersion), rgba);
      for (int py = 0; py < 4; ++py) {
        for (int px = 0; px < 4; ++px) {
          const size_t x = bx * 4 + px, y = by * 4 + py;
          // Blocks on the right and bottom edges may reach past the picture; those pixels are
          // dropped.
          if (x >= size_t(width) || y >= size_t(height)) continue;
          uint8_t* pixel = out.At(int(x), int(y));
          for (int i = 0; i < 4; ++i) pixel[i] = rgba[(py * 4 + px) * 4 + i];
        }
      }
    }
  }
  return true;
}

}  // namespace OrvaneTools
