#include "Daxo/Graphics/PCX.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

#include "Daxo/Graphics/Image.h"
#include "PictureBytes.h"
#include "common/PngReader.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using PictureTest::Bytes;
using PictureTest::Put16;

std::unique_ptr<Daxo::Image> LoadPcx(const Bytes& file) {
  auto image = std::make_unique<Daxo::Image>();
  Daxo::PCX::LoadImage(*image, file.data(), file.size());
  return image;
}

// A grayscale header for a `width` x `height` picture with lines of `bytesPerLine`, then `data`.
Bytes Pcx(int width, int height, int bytesPerLine, const Bytes& data) {
  Bytes file(128 + data.size(), 0);
  std::copy(data.begin(), data.end(), file.begin() + 128);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  Put16(file, 4, 3);
  Put16(file, 6, 1);
  Put16(file, 8, 3 + width - 1);
  Put16(file, 10, 1 + height - 1);
  file[65] = 1;
  Put16(file, 66, bytesPerLine);
  Put16(file, 68, 2);
  return file;
}

TEST(PCX, ReadsAnImageMagickFile) {
  const Bytes file = PictureTest::FixtureBytes("indexed.pcx");
  const auto image = LoadPcx(file);
  const OrvaneTools::RgbaImage reference =
      OrvaneTools::PngReader::Read(OrvaneTest::FixturePath("images/indexed.png"));
  EXPECT_EQ(image->format, Daxo::kImageGray8);
  EXPECT_EQ(image->width, 7);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->storedWidth, 7);
  EXPECT_EQ(image->storedHeight, 3);
  ASSERT_EQ(image->pixels.size(), 21u);
  // The reader keeps the indexes; the palette at the end of the file gives their colours.
  const uint8_t* palette = file.data() + file.size() - 768;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) {
      const uint8_t* colour = palette + image->pixels[y * 7 + x] * 3;
      const uint8_t* want = reference.At(x, y);
      EXPECT_EQ(Bytes(colour, colour + 3), Bytes(want, want + 3)) << x << "," << y;
    }
}

TEST(PCX, RunsAndLiteralsFillLinesCutToTheWidth) {
  // Line of 4 for a width of 3: a run of three 7s and a literal, then a literal 191 and a run of three 200s.
  const auto image = LoadPcx(Pcx(3, 2, 4, {0xC3, 0x07, 0x05, 0xC1, 0xBF, 0xC3, 0xC8}));
  EXPECT_EQ(image->pixels, (Bytes{7, 7, 7, 191, 200, 200}));
  // A run of 0 adds nothing.
  EXPECT_EQ(LoadPcx(Pcx(2, 1, 2, {0xC0, 0x09, 0xC2, 0x01}))->pixels, (Bytes{1, 1}));
}

TEST(PCX, HeaderFaultsAreFatal) {
  const Bytes good = Pcx(3, 1, 4, {0xC4, 0x01});
  struct Case {
    const char* what;
    size_t offset;
    int value;
    bool word;
  } cases[] = {
      {"manufacturer", 0, 11, false},
      {"encoding", 2, 0, false},
      {"bits", 3, 4, false},
      {"planes", 65, 3, false},
      {"colour palette", 68, 1, true},
      {"xmax below xmin", 8, 1, true},
      {"ymax below ymin", 10, 0, true},
      {"width beyond the line", 66, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    if (c.word)
      Put16(file, c.offset, uint32_t(c.value));
    else
      file[c.offset] = uint8_t(c.value);
    EXPECT_FATAL_AT(LoadPcx(file), "Daxo/Graphics/pcx", 87);
  }
  EXPECT_FATAL_AT(LoadPcx(Bytes(good.begin(), good.begin() + 127)), "Daxo/Graphics/pcx", 87);
  EXPECT_FATAL_AT(LoadPcx(PictureTest::FixtureBytes("gray-planes.pcx")), "Daxo/Graphics/pcx", 87);
}

TEST(PCX, RunsPastTheLineAndShortDataAreFatal) {
  EXPECT_FATAL_AT(LoadPcx(Pcx(3, 2, 4, {0xC5, 0x07})), "Daxo/Graphics/pcx", 100);
  EXPECT_FATAL_AT(LoadPcx(Pcx(3, 2, 4, {0xC3, 0x07, 0x05, 0xC3})), "Daxo/Graphics/pcx", 104);
  EXPECT_FATAL_AT(LoadPcx(Pcx(3, 2, 4, {0xC4, 0x07})), "Daxo/Graphics/pcx", 104);
  // The largest picture the header allows still needs its data.
  Bytes largest = Pcx(1, 1, 65535, {0xFF, 0x00});
  Put16(largest, 4, 0);
  Put16(largest, 6, 0);
  Put16(largest, 8, 65534);
  Put16(largest, 10, 65534);
  EXPECT_FATAL_AT(LoadPcx(largest), "Daxo/Graphics/pcx", 104);
}

}  // namespace
