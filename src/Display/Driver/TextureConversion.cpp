/*
 * Turns paletted and 1-bit pixel data into one element per pixel, row after row. Colours go from
 * an index through an RGB565 palette and, for keyed pictures, on through Rgb565ToArgb1555, whose
 * alpha bit marks them opaque. No state is kept between calls; results go to the caller's vector.
 */
#include "Display/Driver/TextureConversion.h"

#include "Daxo/Memory/FatalError.h"

uint16_t TextureConversion::Rgb565ToArgb1555(uint16_t colour) {
  // Both divisions round down, so red or blue 1 to 30 comes out one lower: 16 gives 131, then 15.
  // Only 0 and 31 come back unchanged.
  const uint32_t r8 = ((colour >> 11) & 0x1F) * 255 / 31;
  const uint32_t g8 = ((colour >> 5) & 0x3F) * 255 / 63;
  const uint32_t b8 = (colour & 0x1F) * 255 / 31;
  return static_cast<uint16_t>(0x8000 | ((r8 * 31 / 255) << 10) | ((g8 * 31 / 255) << 5) | (b8 * 31 / 255));
}

void TextureConversion::ConvertBitmap(const void* pixels, const uint16_t* palette, uint8_t format,
                                      int32_t width, int32_t height, bool keyed, std::vector<uint16_t>& out) {
  if (format > 2) FATAL_ERROR("Display/Driver/DisplayDriverGL", 412);
  // Zeroed first, since the tiled formats skip the pixels of an odd edge and these then stay 0.
  out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  const auto* words = static_cast<const uint16_t*>(pixels);
  const int32_t tilesAcross = width / 2;
  const int32_t tilesDown = height / 2;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      size_t entry;
      if (format == 0) {
        entry = bytes[static_cast<size_t>(y) * width + x];
      } else {
        // Pixels of an odd last column or row belong to no tile.
        if (x / 2 >= tilesAcross || y / 2 >= tilesDown) continue;
        const size_t tile = static_cast<size_t>(y / 2) * tilesAcross + x / 2;
        const size_t index = format == 1 ? bytes[tile] : words[tile];
        // Each tile index owns four palette colours, upper row first: index 5 at odd x and odd y
        // reads entry 20 + 2 + 1 = 23.
        entry = 4 * index + 2 * (y & 1) + (x & 1);
      }
      const uint16_t colour = palette[entry];
      uint16_t& target = out[static_cast<size_t>(y) * width + x];
      if (!keyed) {
        target = colour;
      } else {
        // Black 0x0000 converts to 0x8000, so it stays distinct from the transparent 0x0000.
        target = colour == 0xFFFF ? 0x0000 : Rgb565ToArgb1555(colour);
      }
    }
  }
}

void TextureConversion::Transpose(const std::vector<uint16_t>& in, int32_t width, int32_t height,
                                  std::vector<uint16_t>& out) {
  out.resize(in.size());
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // in and out must be different vectors, or pixels would be overwritten before they are read.
      out[static_cast<size_t>(x) * height + y] = in[static_cast<size_t>(y) * width + x];
    }
  }
}

void TextureConversion::ConvertPalettedKeyed(const uint8_t* indices, const uint16_t* palette, int32_t width,
                                             int32_t height, std::vector<uint16_t>& out) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  out.resize(count);
  static constexpr uint16_t kMarks[4] = {0x0000, 0xFC00, 0x83E0, 0x801F};
  for (size_t i = 0; i < count; ++i) {
    const uint8_t index = indices[i];
    if (index < 4) {
      out[i] = kMarks[index];
      continue;
    }
    uint16_t colour = palette[index];
    // Keep the palette's own primaries apart from the marks.
    if (colour == 0x001F) colour = 0x001E;
    // Unchanged, 0x07E0 would convert to 0x83E0, the mark of index 2; as 0x07C0 it gives 0x83C0.
    if (colour == 0x07E0) colour = 0x07C0;
    if (colour == 0xF800) colour = 0xF000;
    out[i] = Rgb565ToArgb1555(colour);
  }
}

void TextureConversion::ExpandAlphaMask(const uint32_t* bits, int32_t width, int32_t height,
                                        std::vector<uint8_t>& out) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // i runs on across row ends: at width 5, the first pixel of row 1 is bit 5 of word 0.
    out[i] = ((bits[i / 32] >> (i % 32)) & 1u) != 0 ? 255 : 0;
  }
}

void TextureConversion::ExpandMonochrome(const uint8_t* rows, int32_t width, int32_t height,
                                         std::vector<uint8_t>& out) {
  // Rounded up to whole bytes: width 10 takes 2 bytes a row, and pixel 9 is bit 1 of the second.
  const size_t pitch = (static_cast<size_t>(width) + 7) / 8;
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + pitch * y;
    for (int32_t x = 0; x < width; ++x) {
      out[static_cast<size_t>(y) * width + x] = ((row[x / 8] >> (x % 8)) & 1) != 0 ? 255 : 0;
    }
  }
}
