/*
 * Encodes a generated RGBA image and reads the bytes back through the SRawBitmap layout, which
 * holds the writer and the layout to each other. The round trip checks the header first, then the
 * palette, then each pixel within a tolerance, since a palette of at most 256 entries cannot match
 * all the colours exactly. A second test covers sizes that must throw.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "Game/SRawBitmap.h"
#include "common/RawBitmapWriter.h"
#include "common/RgbaImage.h"

namespace {

using OrvaneTools::RawBitmapWriter;
using OrvaneTools::RgbaImage;

int Red5(uint16_t c) {
  return c >> 11;
}
int Green6(uint16_t c) {
  return (c >> 5) & 0x3F;
}
int Blue5(uint16_t c) {
  return c & 0x1F;
}

TEST(RawBitmapWriterTest, ReadsBackThroughTheRawBitmapLayout) {
  // An odd size (padding before the palette), more than 256 colours, transparent pixels and white.
  RgbaImage image(33, 17);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = image.At(x, y);
      // The largest values are 224, 240 and 240, so nothing wraps at 8 bits and the pixel set
      // below is the one white pixel.
      p[0] = uint8_t(x * 7);
      p[1] = uint8_t(y * 15);
      p[2] = uint8_t((x + y) * 5);
      p[3] = x == 0 ? 0 : 255;
    }
  uint8_t* white = image.At(5, 5);
  white[0] = white[1] = white[2] = 255;

  std::vector<uint8_t> bytes = RawBitmapWriter::Write(image);
  const auto* bitmap = reinterpret_cast<const SRawBitmap*>(bytes.data());
  ASSERT_EQ(bitmap->format, 0);
  ASSERT_EQ(bitmap->width, 33);
  ASSERT_EQ(bitmap->height, 17);
  const uint16_t* palette = bitmap->GetPalette();
  // The palette runs to the end of the buffer, so its length follows from the bytes that remain,
  // two to an entry.
  const size_t paletteEntries = (bytes.data() + bytes.size() - reinterpret_cast<const uint8_t*>(palette)) / 2;
  ASSERT_LE(paletteEntries, 256u);
  std::set<uint16_t> distinct(palette, palette + paletteEntries);
  EXPECT_EQ(distinct.size(), paletteEntries) << "no colour twice";

  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t index = bitmap->Pixels()[y * 33 + x];
      // Must hold before the palette is read, or the read could leave the buffer.
      ASSERT_LT(index, paletteEntries);
      const uint16_t c = palette[index];
      if (x == 0) {
        EXPECT_EQ(c, RawBitmapWriter::kTransparent);
        continue;
      }
      ASSERT_NE(c, RawBitmapWriter::kTransparent) << "an opaque pixel, white included, is never the key";
      const uint8_t* p = image.At(x, y);
      const uint16_t exact = RawBitmapWriter::ToRgb565(p[0], p[1], p[2]);
      // The limits count steps of each field: 3 of 31 and 6 of 63 are nearly the same share, as
      // green has one bit more.
      EXPECT_LE(std::abs(Red5(c) - Red5(exact)), 3);
      EXPECT_LE(std::abs(Green6(c) - Green6(exact)), 6);
      EXPECT_LE(std::abs(Blue5(c) - Blue5(exact)), 3);
    }
}

TEST(RawBitmapWriterTest, RefusesSizesTheHeaderCannotHold) {
  EXPECT_THROW(RawBitmapWriter::Write(RgbaImage(0, 4)), std::invalid_argument);
  EXPECT_THROW(RawBitmapWriter::Write(RgbaImage(70000, 1)), std::invalid_argument);
}

}  // namespace
