#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "common/PngReader.h"
#include "common/PngWriter.h"
#include "support/TempDir.h"

namespace {

TEST(Png, WritesAndReadsBackEveryByte) {
  OrvaneTools::RgbaImage image(7, 5);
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
  dir.WriteFile("short.png", png.substr(0, png.size() / 2));
  EXPECT_THROW(OrvaneTools::PngReader::Read(dir / "short.png"), std::runtime_error);
}

// The pixels are allocated before any is decoded: a header alone must not ask for gigabytes.
TEST(Png, RefusesAHeaderOfTooManyPixels) {
  std::string png = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/pattern.png"));
  ASSERT_EQ(png.substr(12, 4), "IHDR");
  const std::string side("\x00\x01\x00\x00", 4);  // 65536, big-endian
  png.replace(16, 4, side);
  png.replace(20, 4, side);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  try {
    OrvaneTools::PngReader::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    ADD_FAILURE() << "decoded";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "PNG picture too large");
  }
}

}  // namespace
