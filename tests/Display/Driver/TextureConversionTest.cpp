/*
 * Checks the conversions that turn bitmaps, masks and monochrome images into texels, on inputs
 * small enough to work out by hand. Colours come out as 16-bit values, masks as one byte a pixel,
 * 0 or 255. Results land in the caller's vector, which some tests pass again with another size, so
 * a conversion must not depend on what it held before.
 */
#include "Display/Driver/TextureConversion.h"

#include <gtest/gtest.h>

#include "support/FatalHook.h"

namespace {

TEST(TextureConversionTest, WidensAndNarrowsRgb565ToArgb1555) {
  EXPECT_EQ(TextureConversion::Rgb565ToArgb1555(0x0000), 0x8000);
  EXPECT_EQ(TextureConversion::Rgb565ToArgb1555(0xFFFF), 0xFFFF);
  EXPECT_EQ(TextureConversion::Rgb565ToArgb1555(0xF800), 0xFC00);
  EXPECT_EQ(TextureConversion::Rgb565ToArgb1555(0x07E0), 0x83E0);
  // Green 33 of 63 widens to 133 and narrows to 16 of 31.
  EXPECT_EQ(TextureConversion::Rgb565ToArgb1555(33 << 5), 0x8000 | (16 << 5));
}

TEST(TextureConversionTest, ReadsEachBitmapFormat) {
  const uint16_t palette[12] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666,
                                0x7777, 0x8888, 0xFFFF, 0xAAAA, 0xBBBB, 0xCCCC};
  std::vector<uint16_t> out;
  const uint8_t perPixel[4] = {3, 0, 8, 1};
  // With the key flag false, palette entries come out unchanged, still RGB565.
  TextureConversion::ConvertBitmap(perPixel, palette, 0, 2, 2, false, out);
  EXPECT_EQ(out, (std::vector<uint16_t>{0x4444, 0x1111, 0xFFFF, 0x2222}));

  // Format 1, 4 x 2: two tile indexes fill 8 pixels.
  const uint8_t tiles[2] = {1, 0};
  // Tile 1 takes palette entries 4 to 7 as a 2 x 2 block: 4 and 5 in the upper row, 6 and 7 in the
  // lower.
  TextureConversion::ConvertBitmap(tiles, palette, 1, 4, 2, false, out);
  EXPECT_EQ(out, (std::vector<uint16_t>{0x5555, 0x6666, 0x1111, 0x2222, 0x7777, 0x8888, 0x3333, 0x4444}));

  // Format 2 has 16-bit tile indexes; tile 2 starts at palette entry 2 * 4 = 8.
  const uint16_t wide[1] = {2};
  TextureConversion::ConvertBitmap(wide, palette, 2, 2, 2, true, out);
  EXPECT_EQ(out[0], 0x0000);  // 0xFFFF is the key colour
  EXPECT_EQ(out[1], TextureConversion::Rgb565ToArgb1555(0xAAAA));
  EXPECT_EQ(out[3], TextureConversion::Rgb565ToArgb1555(0xCCCC));

  EXPECT_FATAL_AT(TextureConversion::ConvertBitmap(perPixel, palette, 3, 2, 2, false, out),
                  "Display/Driver/DisplayDriverGL", 412);
}

TEST(TextureConversionTest, TransposesColumnsIntoRows) {
  std::vector<uint16_t> in(15);
  for (uint16_t i = 0; i < 15; ++i) in[i] = i;
  std::vector<uint16_t> out;
  TextureConversion::Transpose(in, 3, 5, out);
  // 3 x 5 becomes 5 x 3: pixel (4, 2) of the result is source pixel (2, 4).
  EXPECT_EQ(out[2 * 5 + 4], in[4 * 3 + 2]);
  // Column 1 of row 0 comes from source column 0 of row 1, at 1 * 3 + 0; a plain copy would give
  // 1.
  EXPECT_EQ(out[1], in[3]);
}

TEST(TextureConversionTest, MarksAndMovedPrimariesOfPalettedKeyed) {
  uint16_t palette[8] = {};
  palette[4] = 0x001F;
  palette[5] = 0x07E0;
  palette[6] = 0xF800;
  palette[7] = 0x1234;
  const uint8_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<uint16_t> out;
  // Indices 0 to 3 ignore their palette entries, all black here, and give clear, red, green and
  // blue. Pure primaries in the palette first step down by one in their channel, such as 0x001F to
  // 0x001E; 0x1234 stays as it is.
  TextureConversion::ConvertPalettedKeyed(indices, palette, 8, 1, out);
  EXPECT_EQ(out, (std::vector<uint16_t>{
                     0x0000, 0xFC00, 0x83E0, 0x801F, TextureConversion::Rgb565ToArgb1555(0x001E),
                     TextureConversion::Rgb565ToArgb1555(0x07C0), TextureConversion::Rgb565ToArgb1555(0xF000),
                     TextureConversion::Rgb565ToArgb1555(0x1234)}));
}

TEST(TextureConversionTest, ExpandsMaskBitsIncludingTheLastPartialWord) {
  // 10 x 3 = 30 bits: less than one word, every bit still counts.
  const uint32_t bits[1] = {0x20000001u | (1u << 12)};
  std::vector<uint8_t> out;
  TextureConversion::ExpandAlphaMask(bits, 10, 3, out);
  ASSERT_EQ(out.size(), 30u);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[12], 255);  // column 2 of row 1: rows are not padded
  EXPECT_EQ(out[29], 255);

  // 35 pixels run on into a second word, lowest bit first: its bit 1 is pixel 32 + 1 = 33.
  const uint32_t two[2] = {0x80000000u, 0x2u};
  TextureConversion::ExpandAlphaMask(two, 7, 5, out);
  EXPECT_EQ(out[31], 255);
  EXPECT_EQ(out[33], 255);
  EXPECT_EQ(out[34], 0);
}

TEST(TextureConversionTest, ExpandsMonochromeRowsOfWholeBytes) {
  const uint8_t rows[4] = {0x01, 0x02, 0x80, 0x00};  // 10 wide: two bytes a row
  std::vector<uint8_t> out;
  // The lowest bit is the leftmost pixel, so 0x02 in byte 1 is pixel 8 + 1 = 9. Row 1 starts at
  // byte 2, past the six spare bits of row 0.
  TextureConversion::ExpandMonochrome(rows, 10, 2, out);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[9], 255);
  EXPECT_EQ(out[8], 0);
  EXPECT_EQ(out[10 + 7], 255);
}

}  // namespace
