/*
 * Checks the DDS reader on headers built by hand, on fixture files and on the output of the tools'
 * own DDS writer, and checks the block decoder that turns the loaded blocks back into RGBA. The
 * reader copies compressed blocks unchanged, so its tests compare raw bytes, level counts and
 * sizes. Picture content is compared only after decoding, within a small tolerance for colours.
 * Unlike the BMP reader, this one refuses a file by throwing its own InvalidFormatError.
 */
#include "Daxo/Graphics/DDS.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstring>

#include "Daxo/Graphics/Image.h"
#include "PictureBytes.h"
#include "common/DdsWriter.h"
#include "common/ImageDecoder.h"
#include "common/PngReader.h"
#include "support/TempDir.h"

namespace {

using PictureTest::Bytes;
using PictureTest::Put32;

// A header the reader accepts, followed by `dataSize` bytes of blocks.
Bytes Header(uint32_t width, uint32_t height, const char* fourCC, uint32_t mipCount, bool mipFlag,
             size_t dataSize) {
  // 128 bytes are the 4-byte magic plus the 124-byte header. The fill value stays only in the
  // block area, because the header is zeroed before its fields are set.
  Bytes file(128 + dataSize, 0xA5);
  std::memcpy(file.data(), "DDS ", 4);
  std::fill(file.begin() + 4, file.begin() + 128, 0);
  Put32(file, 4, 124);
  // The level-count flag depends on mipFlag alone, while the count itself is written regardless.
  // Tests can therefore build a count without its flag and a flag with a zero count.
  Put32(file, 8, 0x1007 | (mipFlag ? 0x20000 : 0));
  Put32(file, 12, height);
  Put32(file, 16, width);
  Put32(file, 28, mipCount);
  Put32(file, 76, 32);
  Put32(file, 80, 4);
  std::memcpy(file.data() + 84, fourCC, 4);
  // The texture bit is set in every header. The mipmap and complex bits are added together once
  // there is more than one level, since the reader refuses mipmaps without complex.
  Put32(file, 108, 0x1000 | (mipCount > 1 ? 0x400008 : 0));
  return file;
}

std::unique_ptr<Daxo::Image> LoadDds(const Bytes& file) {
  auto image = std::make_unique<Daxo::Image>();
  Daxo::DDS::LoadImage(*image, file.data(), file.size());
  return image;
}

// The formats are compared as plain numbers, 5 to 9 for DXT1 to DXT5, so renumbering the constants
// fails here. A 16 x 16 DXT5 picture needs 4 x 4 blocks of 16 bytes, 256, then 64, then 16 for
// each of the 4 x 4 and 2 x 2 levels.
TEST(DDS, AcceptedFilesGiveCodeSizesAndLevelSums) {
  struct Case {
    const char* fourCC;
    uint32_t width, height, mipCount;
    bool mipFlag;
    size_t dataSize;
    int32_t format, levels;
  } cases[] = {
      {"DXT1", 8, 4, 1, false, 16, 5, 1},                   // 2 x 1 blocks of 8 bytes
      {"DXT5", 16, 16, 4, true, 256 + 64 + 16 + 16, 9, 4},  // levels never shrink below one block
      {"DXT2", 4, 4, 1, false, 16, 6, 1},
      {"DXT3", 4, 8, 1, false, 32, 7, 1},
      {"DXT4", 4, 4, 1, false, 16, 8, 1},
      {"DXT1", 8, 8, 4, false, 32, 5, 1},  // mip count without the count flag: one level
      {"DXT1", 8, 4, 0, true, 16, 5, 1},   // the count flag with a zero count still holds a level
      {"DXT1", 0, 0, 1, false, 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fourCC) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    // Five bytes more than the levels need: trailing data must be accepted and must not end up in
    // the pixels.
    Bytes file = Header(c.width, c.height, c.fourCC, c.mipCount, c.mipFlag, c.dataSize + 5);
    // Neighbouring bytes differ, so a copy from the wrong offset would show.
    for (size_t i = 0; i < c.dataSize; ++i) file[128 + i] = uint8_t(i * 7);
    const auto image = LoadDds(file);
    EXPECT_EQ(image->format, c.format);
    EXPECT_EQ(image->width, int32_t(c.width));
    EXPECT_EQ(image->storedWidth, int32_t(c.width));
    EXPECT_EQ(image->height, int32_t(c.height));
    EXPECT_EQ(image->storedHeight, int32_t(c.height));
    EXPECT_EQ(image->mipLevelCount, c.levels);
    EXPECT_EQ(image->pixels, Bytes(file.begin() + 128, file.begin() + 128 + c.dataSize));
  }
}

TEST(DDS, RefusesWhatTheHeaderRulesOut) {
  // 8 x 8 in DXT1 is 2 x 2 blocks of 8 bytes, 32. Width 6 would still round up to two blocks and
  // fit this data, so that case tests the multiple-of-four rule and not the file size.
  const Bytes good = Header(8, 8, "DXT1", 1, false, 32);
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  } cases[] = {
      {"magic", 0, 0x20534444 + 1},
      {"header size", 4, 120},
      {"flags without width", 8, 0x1003},
      {"width 6", 16, 6},
      {"height 10", 12, 10},
      {"caps without texture", 108, 0},
      {"mipmaps, not complex", 108, 0x401000},
      {"mipmaps, count 1", 108, 0x401008},
      {"pixel-format size", 76, 24},
      {"no FourCC flag", 80, 0x40},
      {"FourCC DXT6", 84, 0x36545844},
      {"FourCC DX10", 84, 0x30315844},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    Put32(file, c.offset, c.value);
    EXPECT_THROW(LoadDds(file), Daxo::DDS::InvalidFormatError);
  }
}

TEST(DDS, RefusesFilesShorterThanTheyPromise) {
  const Bytes good = Header(16, 16, "DXT5", 5, true, 256 + 64 + 16 + 16 + 16);
  // The cuts fall inside the magic, inside the header, right after the header with no blocks, and
  // one byte before the end of the last level.
  for (size_t size : {size_t(0), size_t(3), size_t(100), size_t(127), size_t(128), good.size() - 1}) {
    SCOPED_TRACE(size);
    EXPECT_THROW(LoadDds(Bytes(good.begin(), good.begin() + size)), Daxo::DDS::InvalidFormatError);
  }
  // The uncut file must load, or the refusals above would prove nothing about length.
  EXPECT_NO_THROW(LoadDds(good));
  // A huge level count runs out of file long before it runs out of levels.
  Bytes many = good;
  Put32(many, 28, 0xFFFFFFFF);
  EXPECT_THROW(LoadDds(many), Daxo::DDS::InvalidFormatError);
  Bytes wide = good;
  // 0xFFFFFFFC is a multiple of 4, so the block rule lets it pass. Its first level alone would
  // need about 2^36 bytes, which must not wrap round to a size that fits.
  Put32(wide, 16, 0xFFFFFFFC);
  EXPECT_THROW(LoadDds(wide), Daxo::DDS::InvalidFormatError);
}

TEST(DDS, ReadsImageMagickFilesAsImageMagickDecodesThem) {
  struct Case {
    const char* file;
    const char* decoded;
    int32_t format, levels;
    size_t bytes;
  } cases[] = {
      {"dxt1.dds", "dxt1-decoded.png", Daxo::kImageDxt1, 1, 32},
      {"dxt5-mips.dds", "dxt5-decoded.png", Daxo::kImageDxt5, 4, 64 + 16 + 16 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes file = PictureTest::FixtureBytes(c.file);
    const auto image = LoadDds(file);
    EXPECT_EQ(image->format, c.format);
    EXPECT_EQ(image->mipLevelCount, c.levels);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 8);
    // An 8 x 8 picture is four blocks: 32 bytes in DXT1. In DXT5 it is 64, and each of the three
    // smaller levels takes one whole block of 16.
    ASSERT_EQ(image->pixels.size(), c.bytes);
    const OrvaneTools::RgbaImage ours = OrvaneTools::ImageDecoder::ToRgba(*image);
    const OrvaneTools::RgbaImage theirs =
        OrvaneTools::PngReader::Read(OrvaneTest::FixturePath(std::string("images/") + c.decoded));
    // The sizes have to match before the loop, which indexes both pixel arrays with the length of
    // ours.
    ASSERT_EQ(theirs.width, ours.width);
    ASSERT_EQ(theirs.height, ours.height);
    // Decoders may round the in-between colours of a block differently, so a difference of up to 2
    // is accepted.
    for (size_t i = 0; i < ours.pixels.size(); ++i)
      EXPECT_NEAR(ours.pixels[i], theirs.pixels[i], 2) << "byte " << i;
  }
}

TEST(DdsWriter, WritesWhatTheReaderAcceptsCloseToTheSource) {
  OrvaneTools::RgbaImage source(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      // Each 4 x 4 area has one colour: red is 0, 80, 160 or 240 by column, green 0 or 200 by row.
      // Alpha alternates between 0 and 255 by column, so both transparent and solid blocks occur.
      uint8_t* p = source.At(x, y);
      // Flat 4x4 areas encode exactly, whatever the encoder's end points.
      p[0] = uint8_t((x / 4) * 80), p[1] = uint8_t((y / 4) * 200), p[2] = 0x84, p[3] = (x / 4) % 2 ? 255 : 0;
    }
  for (auto format : {OrvaneTools::DdsWriter::Format::Dxt1, OrvaneTools::DdsWriter::Format::Dxt5}) {
    const bool dxt1 = format == OrvaneTools::DdsWriter::Format::Dxt1;
    SCOPED_TRACE(dxt1 ? "DXT1" : "DXT5");
    const Bytes file = OrvaneTools::DdsWriter::Write(source, format, true);
    const auto image = LoadDds(file);
    EXPECT_EQ(image->format, dxt1 ? Daxo::kImageDxt1 : Daxo::kImageDxt5);
    EXPECT_EQ(image->mipLevelCount, 5);  // 16x8, 8x4, 4x2, 2x1, 1x1
    // The levels hold 8, 2, 1, 1 and 1 blocks, 13 in all: 104 bytes in DXT1 and 208 in DXT5.
    EXPECT_EQ(image->pixels.size(), (dxt1 ? 8u : 16u) * (8 + 2 + 1 + 1 + 1));
    const OrvaneTools::RgbaImage decoded = OrvaneTools::ImageDecoder::ToRgba(*image);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t* want = source.At(x, y);
        const uint8_t* got = decoded.At(x, y);
        EXPECT_EQ(got[3], want[3]) << x << "," << y;
        if (want[3] == 0 && dxt1) continue;  // DXT1's transparent entry is black
        // End points have only 5 or 6 bits a channel. The 5-bit level nearest to red 160 is 19,
        // which widens to 156, so even a flat block can be off by 4.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 4) << x << "," << y << " channel " << i;
      }
  }
  // A width of 6 is no multiple of 4, and the writer refuses it as the reader would.
  EXPECT_THROW(
      OrvaneTools::DdsWriter::Write(OrvaneTools::RgbaImage(6, 4), OrvaneTools::DdsWriter::Format::Dxt1),
      std::invalid_argument);
}

// Hand-laid blocks: each format picks its colour and alpha modes.
TEST(ImageDecoder, DxtBlocksDecodeInTheirFormatsModes) {
  // Decodes a single 4 x 4 block. The checks look at the top row only, whose pixels start at bytes
  // 0, 4, 8 and 12 of the result.
  auto decode = [](int32_t format, std::vector<uint8_t> block) {
    Daxo::Image image;
    image.format = format;
    image.width = image.storedWidth = 4;
    image.height = image.storedHeight = 4;
    image.pixels = std::move(block);
    return OrvaneTools::ImageDecoder::ToRgba(image).pixels;
  };
  // DXT1, c0 > c1: four colours; white and black end points.
  std::vector<uint8_t> rgba = decode(Daxo::kImageDxt1, {0xFF, 0xFF, 0x00, 0x00, 0b11100100, 0, 0, 0});
  // Indices are two bits each, lowest first, so 0b11100100 gives the top row indices 0, 1, 2, 3.
  // Index 2 is (2 x 255 + 0) / 3 = 170 and index 3 is (255 + 2 x 0) / 3 = 85.
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[4], 0);
  EXPECT_EQ(rgba[8], 170);
  EXPECT_EQ(rgba[12], 85);
  // DXT1, c0 <= c1: index 3 is transparent black.
  rgba = decode(Daxo::kImageDxt1, {0x00, 0x00, 0xFF, 0xFF, 0b11100100, 0, 0, 0});
  // In this mode index 2 is the midpoint, (0 + 255) / 2 = 127.
  EXPECT_EQ(rgba[8], 127);
  EXPECT_EQ(rgba[12 + 3], 0);
  EXPECT_EQ(rgba[0 + 3], 255);
  // DXT3 and DXT2: four bits of alpha a pixel; the colour block always has four colours.
  for (int32_t format : {Daxo::kImageDxt3, Daxo::kImageDxt2}) {
    rgba = decode(format, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0xFF, 0b11100100, 0, 0, 0});
    // The low half of each alpha byte comes first: 0x3F gives F then 3, 0xF0 gives 0 then F. A
    // half is repeated to fill eight bits, so 3 becomes 0x33.
    EXPECT_EQ(rgba[3], 0xFF);
    EXPECT_EQ(rgba[4 + 3], 0x33);
    EXPECT_EQ(rgba[8 + 3], 0x00);
    EXPECT_EQ(rgba[12 + 3], 0xFF);
    // Here c0 is below c1, which in DXT1 would give 127 and a transparent pixel. These formats
    // must still blend by thirds, giving 85 and 170.
    EXPECT_EQ(rgba[8], 85);
    EXPECT_EQ(rgba[12], 170);
  }
  // DXT5 and DXT4 alpha: a0 > a1 gives eight steps, a0 <= a1 six plus 0 and 255.
  for (int32_t format : {Daxo::kImageDxt5, Daxo::kImageDxt4}) {
    std::vector<uint8_t> dxt5 = {200, 60, 0b10001000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    rgba = decode(format, dxt5);
    // Alpha indices are three bits each, lowest first: 0b10001000 holds 0, then 1, then the low
    // two bits of 2, whose top bit is in the next byte.
    EXPECT_EQ(rgba[3], 200);
    EXPECT_EQ(rgba[4 + 3], 60);
    EXPECT_EQ(rgba[8 + 3], 180);                        // index 2: (6 x 200 + 60) / 7
    dxt5[0] = 60, dxt5[1] = 200, dxt5[2] = 0b00111110;  // pixel 0 index 6, pixel 1 index 7
    rgba = decode(format, dxt5);
    EXPECT_EQ(rgba[3], 0);
    EXPECT_EQ(rgba[4 + 3], 255);
  }
  // 15 bytes are one short of a DXT5 block, and the decoder must throw instead of reading past the
  // end.
  EXPECT_THROW(decode(Daxo::kImageDxt5, std::vector<uint8_t>(15)), std::runtime_error);
}

}  // namespace
