/*
 * Feeds whole BMP files, held in memory, to the engine's reader and compares the resulting format,
 * sizes and pixel bytes with PNG references or hand-written bytes. Refusals are tested by taking a
 * good fixture, overwriting a header field at its byte offset and loading the result. The reader
 * reports a refusal as a fatal error, which the test support turns into an exception carrying the
 * source name and a number: 384 for an unsupported kind, 391 for a file that ends too early.
 * Expected pixels are four bytes each, top row first, except for monochrome pictures, which stay
 * packed at one bit a pixel.
 */
#include "Daxo/Graphics/BMP.h"

#include <gtest/gtest.h>

#include <memory>

#include "Daxo/Graphics/Image.h"
#include "PictureBytes.h"
#include "common/BmpWriter.h"
#include "common/PngReader.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using PictureTest::Bytes;
using PictureTest::Get32;
using PictureTest::Put16;
using PictureTest::Put32;

// A refusal leaves LoadImage as an exception in these tests, and the unique_ptr then frees the
// partly filled image.
std::unique_ptr<Daxo::Image> LoadBmp(const Bytes& file) {
  auto image = std::make_unique<Daxo::Image>();
  Daxo::BMP::LoadImage(*image, file.data(), file.size());
  return image;
}

OrvaneTools::RgbaImage Reference(const char* name) {
  return OrvaneTools::PngReader::Read(OrvaneTest::FixturePath(std::string("images/") + name));
}

// The engine's B, G, R, A (or B, G, R, 0) bytes for a reference picture.
Bytes AsBgr(const OrvaneTools::RgbaImage& rgba, bool keepAlpha) {
  Bytes out;
  for (size_t i = 0; i < rgba.pixels.size(); i += 4) {
    // Reference pixels are R, G, B, A, so indices 2, 1, 0 turn them into B, G, R. The fourth byte
    // starts as 0 and is replaced only when alpha is kept.
    out.insert(out.end(), {rgba.pixels[i + 2], rgba.pixels[i + 1], rgba.pixels[i], 0});
    if (keepAlpha) out.back() = rgba.pixels[i + 3];
  }
  return out;
}

// The 124-byte-header fixture rewritten with the 108-byte header (the same fields, minus the last 16).
Bytes WithV4Header(const Bytes& v5) {
  // 14 bytes of file header plus 108 of picture header are kept, 122 in all. The colour masks at
  // 54 to 69 lie inside that range and survive the cut.
  Bytes v4(v5.begin(), v5.begin() + 14 + 108);
  // The rows are found through the old file's data offset, so whatever lies between its header and
  // its rows is dropped.
  v4.insert(v4.end(), v5.begin() + Get32(v5, 10), v5.end());
  Put32(v4, 14, 108);
  // The rows now follow the shorter header directly. With the old offset the reader would start 16
  // bytes or more too far into the data.
  Put32(v4, 10, 14 + 108);
  return v4;
}

// The three 32-bit files share one reference, so header layout must make no difference to the
// pixels. The 24-bit file has no alpha and expects 0 in each fourth byte.
TEST(BMP, ReadsImageMagickPicturesAsTheyWereWritten) {
  struct Case {
    const char* what;
    Bytes file;
    const char* reference;
    int32_t format;
    bool keepAlpha;
  } cases[] = {
      {"24 bits", PictureTest::FixtureBytes("rgb24.bmp"), "pattern-rgb.png", Daxo::kImageBgrx8, false},
      {"32 bits", PictureTest::FixtureBytes("rgba32.bmp"), "pattern.png", Daxo::kImageBgra8, true},
      {"124-byte header", PictureTest::FixtureBytes("rgba32-v5.bmp"), "pattern.png", Daxo::kImageBgra8, true},
      {"108-byte header", WithV4Header(PictureTest::FixtureBytes("rgba32-v5.bmp")), "pattern.png",
       Daxo::kImageBgra8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto image = LoadBmp(c.file);
    const OrvaneTools::RgbaImage reference = Reference(c.reference);
    EXPECT_EQ(image->format, c.format);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->storedWidth, 5);
    EXPECT_EQ(image->storedHeight, 3);
    EXPECT_EQ(image->mipLevelCount, 1);
    EXPECT_EQ(image->pixels, AsBgr(reference, c.keepAlpha));
  }
}

TEST(BMP, MonochromeRowsHoldTheFirstPixelInTheLowestBit) {
  const auto image = LoadBmp(PictureTest::FixtureBytes("mono1.bmp"));
  const OrvaneTools::RgbaImage reference = Reference("mono.png");
  EXPECT_EQ(image->format, Daxo::kImageMono1);
  ASSERT_EQ(image->pixels.size(), 2u * 2u);  // 10 pixels: 2 bytes per row
  // Pixel x is bit x % 8 of byte x / 8: x = 9 is bit 1 of the row's second byte. BMP files keep
  // the leftmost pixel in the highest bit, so the reader has to reverse the order within each
  // byte.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ((image->pixels[y * 2 + x / 8] >> (x % 8)) & 1, reference.At(x, y)[0] == 255 ? 1 : 0)
          << x << "," << y;
  // Beyond the width the last byte is clear.
  EXPECT_EQ(image->pixels[1] & 0xFC, 0);
  // 0xFC covers bits 2 to 7, which are left over once pixels 8 and 9 have taken bits 0 and 1.
  EXPECT_EQ(image->pixels[3] & 0xFC, 0);
}

TEST(BMP, WhiteThenBlackPaletteInvertsTheBits) {
  Bytes file = PictureTest::FixtureBytes("mono1.bmp");
  // The palette follows the 14 + 40 header bytes, four bytes an entry: index 0 becomes white and
  // index 1 black.
  Put32(file, 54, 0x00FFFFFF);
  Put32(file, 58, 0);
  const size_t data = Get32(file, 10);
  for (size_t i = data; i < file.size(); ++i) file[i] = 0;  // every pixel index 0: now white
  const auto image = LoadBmp(file);
  // Ten white pixels a row give eight set bits and then two, 0xFF and 0x03. The inversion must not
  // set the six unused bits.
  EXPECT_EQ(image->pixels, (Bytes{0xFF, 0x03, 0xFF, 0x03}));
}

TEST(BMP, RowsComeBottomUpOrTopDownWithoutPadding) {
  OrvaneTools::RgbaImage source(3, 2);
  // The 24 source bytes run from 10 to 33, so each one is unique and a swapped channel or row
  // shows. The first pixel 10, 11, 12 is expected as 12, 11, 10, 0.
  for (size_t i = 0; i < source.pixels.size(); ++i) source.pixels[i] = uint8_t(10 + i);
  Bytes file = OrvaneTools::BmpWriter::Write(source, 24);
  ASSERT_EQ(file.size(), 54u + 2 * 12);  // rows of 9 bytes plus 3 of padding
  const Bytes firstRow = {12, 11, 10, 0, 16, 15, 14, 0, 20, 19, 18, 0};
  const Bytes secondRow = {24, 23, 22, 0, 28, 27, 26, 0, 32, 31, 30, 0};
  Bytes expected = firstRow;
  expected.insert(expected.end(), secondRow.begin(), secondRow.end());
  EXPECT_EQ(LoadBmp(file)->pixels, expected);

  // The same rows stored top to bottom with a negative height.
  Bytes topDown(file.begin(), file.begin() + 54);
  Put32(topDown, 22, uint32_t(-2));
  // The bottom-up file holds the lower row first. Copying its second 12 bytes before its first 12
  // puts the upper row on top, as the negative height says.
  topDown.insert(topDown.end(), file.begin() + 54 + 12, file.end());
  topDown.insert(topDown.end(), file.begin() + 54, file.begin() + 54 + 12);
  const auto image = LoadBmp(topDown);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->pixels, expected);

  const Bytes withAlpha = OrvaneTools::BmpWriter::Write(source, 32);
  EXPECT_EQ(LoadBmp(withAlpha)->pixels, AsBgr(source, true));
}

TEST(BMP, RefusesEveryOtherKind) {
  const Bytes rgb = PictureTest::FixtureBytes("rgb24.bmp");
  const Bytes mono = PictureTest::FixtureBytes("mono1.bmp");
  const Bytes v5 = PictureTest::FixtureBytes("rgba32-v5.bmp");
  struct Case {
    const char* what;
    Bytes file;
    size_t offset;
    uint32_t value;
    // The width of the write matters: planes at 26 and bit count at 28 are neighbouring 2-byte
    // fields, and a 4-byte write to the first would also change the second.
    int size;  // 2 or 4 bytes
  } cases[] = {
      {"signature", rgb, 0, 0x4D43, 2},
      {"reserved", rgb, 6, 1, 2},
      {"second reserved", rgb, 8, 1, 2},
      {"header size 64", rgb, 14, 64, 4},
      {"two planes", rgb, 26, 2, 2},
      {"16 bits", rgb, 28, 16, 2},
      {"run-length compression", rgb, 30, 1, 4},
      {"bit fields with a 40-byte header", rgb, 30, 3, 4},
      {"negative width", rgb, 18, uint32_t(-5), 4},
      {"grey palette entry", mono, 54, 0x00808080, 4},
      {"two black entries", mono, 58, 0, 4},
      {"124-byte header, compression 0", v5, 30, 0, 4},
      {"124-byte header, 24 bits", v5, 28, 24, 2},
      {"other red mask", v5, 54, 0x0000FF00, 4},
      {"other alpha mask", v5, 66, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case patches its own copy, so exactly one field differs from a file the reader accepts.
    Bytes file = c.file;
    if (c.size == 2)
      Put16(file, c.offset, c.value);
    else
      Put32(file, c.offset, c.value);
    EXPECT_FATAL_AT(LoadBmp(file), "Daxo/Graphics/BMP", 384);
  }
  SCOPED_TRACE("8 bits with a palette");
  EXPECT_FATAL_AT(LoadBmp(PictureTest::FixtureBytes("pal8.bmp")), "Daxo/Graphics/BMP", 384);
}

TEST(BMP, RefusesFilesShorterThanTheirHeadersPromise) {
  const Bytes good = PictureTest::FixtureBytes("rgb24.bmp");
  // Every proper prefix is tried, the empty one included. A file cut inside its header must count
  // as truncated (391), not as unsupported (384).
  for (size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    bool refused = false;
    try {
      LoadBmp(Bytes(good.begin(), good.begin() + size));
    } catch (const OrvaneTest::FatalErrorException& fatal) {
      refused = fatal.message() == OrvaneTest::FatalHead("Daxo/Graphics/BMP", 391);
    }
    EXPECT_TRUE(refused);
  }
  // These values strain the size arithmetic: 0x7FFFFFFF rows of 16 bytes need about 2^35 bytes,
  // more than 32 bits hold. 0x80000001 is a top-down height of 2147483647 rows, and 0x80000000 has
  // no positive counterpart in 32 bits.
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  } cases[] = {
      {"data offset past the end", 10, 0x7FFFFFFF},
      {"huge height", 22, 0x7FFFFFFF},
      {"huge top-down height", 22, 0x80000001},
      {"smallest height", 22, 0x80000000},
      {"huge width", 18, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    Put32(file, c.offset, c.value);
    // Only the fact of a fatal error is checked here, not which of the two numbers it carries.
    EXPECT_THROW(LoadBmp(file), OrvaneTest::FatalErrorException);
  }
}

}  // namespace
