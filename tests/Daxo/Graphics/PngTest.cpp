/*
 * Checks the PNG writer and reader through a round trip, a fixture with known pixels, and input
 * that must be refused with a std::runtime_error. The oversized pictures are made by patching the
 * header of a good fixture in memory, so nothing but the dimensions is wrong with them.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/PngReader.h"
#include "common/PngWriter.h"
#include "support/TempDir.h"

namespace {

TEST(Png, WritesAndReadsBackEveryByte) {
  OrvaneTools::RgbaImage image(7, 5);
  // 37 is odd, so the 7 * 5 * 4 = 140 bytes all differ and a swapped channel or pixel is noticed.
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 37);
  OrvaneTest::TempDir dir;
  ASSERT_TRUE(OrvaneTools::PngWriter::Write(dir / "a.png", image));
  const OrvaneTools::RgbaImage back = OrvaneTools::PngReader::Read(dir / "a.png");
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(Png, ReadsAnotherProducersPalettePictureAsRgba) {
  const OrvaneTools::RgbaImage image =
      OrvaneTools::PngReader::Read(OrvaneTest::FixturePath("images/pattern.png"));
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 3);
  const uint8_t* pixel = image.At(0, 1);  // 255,0,255 at alpha 128 in pattern.txt
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 255);
  EXPECT_EQ(pixel[3], 128);
}

TEST(Png, RefusesWhatIsNoPng) {
  OrvaneTest::TempDir dir;
  dir.WriteFile("x.png", "not a picture");
  EXPECT_THROW(OrvaneTools::PngReader::Read(dir / "x.png"), std::runtime_error);
  EXPECT_THROW(OrvaneTools::PngReader::Read(dir / "missing.png"), std::runtime_error);
  const std::string png = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/pattern.png"));
  // The first half begins as a proper PNG, so the fault is met only while reading on.
  dir.WriteFile("short.png", png.substr(0, png.size() / 2));
  EXPECT_THROW(OrvaneTools::PngReader::Read(dir / "short.png"), std::runtime_error);
}

// The pixels are allocated before any is decoded: a header alone must not ask for much memory (a
// fuzzed header of 64 million pixels ran the sanitizer build out of memory).
TEST(Png, RefusesAHeaderOfTooManyPixels) {
  const std::string fixture = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/pattern.png"));
  ASSERT_EQ(fixture.substr(12, 4), "IHDR");
  // 16385 x 1 has few pixels and tests the limit on a side; 4097 x 4097 is just over 2^24 pixels
  // with modest sides and tests the limit on the total. The product of 65536 x 65536 is 2^32,
  // which wraps to 0 in 32 bits.
  const uint32_t sizes[][2] = {{65536, 65536}, {16385, 1}, {1, 16385}, {4097, 4097}, {8192, 8192}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    std::string png = fixture;
    for (int i = 0; i < 4; ++i) {
      // PNG stores numbers high byte first: the width at 16, the height at 20.
      png[16 + i] = static_cast<char>(size[0] >> (24 - 8 * i));
      png[20 + i] = static_cast<char>(size[1] >> (24 - 8 * i));
    }
    // The checksum covers the 4 bytes of the chunk's type and its 13 bytes of data. Without a new
    // one the file could be refused as corrupt, and the message below would not be the one about
    // size.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    try {
      OrvaneTools::PngReader::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
      ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "PNG picture too large");
    }
  }
}

}  // namespace
