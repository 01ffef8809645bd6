#pragma once

#include <cstdint>
#include <vector>

// The CPU side of the driver's textures: raw paletted bitmaps, alpha masks and 1-bit images turned
// into the pixel rows that are uploaded. No GL here, so every rule is testable without a device.
class TextureConversion {
 public:
  // RGB565 to A1R5G5B5: each channel widened to 8 bits and narrowed to 5, integer division; alpha set.
  static uint16_t Rgb565ToArgb1555(uint16_t colour);

  // A raw paletted bitmap (format 0: a byte index per pixel; 1: a byte index per 2 x 2 tile;
  // 2: a 16-bit index per 2 x 2 tile) as width x height colours. Opaque keeps the RGB565 palette
  // colours; keyed turns 0xFFFF into transparent 0x0000 and every other colour into A1R5G5B5.
  // A format outside 0..2 is a fatal report.
  static void ConvertBitmap(const void* pixels, const uint16_t* palette, uint8_t format, int32_t width,
                            int32_t height, bool keyed, std::vector<uint16_t>& out);

  // Column x, row y moves to column y, row x; the caller swaps width and height.
  static void Transpose(const std::vector<uint16_t>& in, int32_t width, int32_t height,
                        std::vector<uint16_t>& out);

  // Index 0 transparent, 1 to 3 pure red, green, blue marks, others from the palette (pure primaries
  // moved one step away from the marks) as A1R5G5B5.
  static void ConvertPalettedKeyed(const uint8_t* indices, const uint16_t* palette, int32_t width,
                                   int32_t height, std::vector<uint16_t>& out);

  // width x height mask bits in 32-bit words, least significant first, rows not padded: 255 set, 0
  // clear. The last, partial word counts too.
  static void ExpandAlphaMask(const uint32_t* bits, int32_t width, int32_t height, std::vector<uint8_t>& out);

  // A 1-bit image (rows of whole bytes, first pixel in the lowest bit) as bytes of 255 and 0.
  static void ExpandMonochrome(const uint8_t* rows, int32_t width, int32_t height, std::vector<uint8_t>& out);
};
