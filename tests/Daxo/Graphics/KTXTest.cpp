/*
 * Checks the KTX reader on files assembled in memory: which pixel formats it takes, how it lays
 * out the levels, and which exception each kind of damage raises. A test fills in a KtxFile, Build
 * turns that into bytes, and LoadKtx returns the loaded image or lets the reader's exception
 * through. Damage that a field can express is made before Build; the rest is made by overwriting
 * bytes of the finished file, so the offsets in those tests depend on the layout that Build
 * writes.
 */
#include "Daxo/Graphics/KTX.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstring>
#include <string>
#include <utility>

#include "Daxo/Graphics/Image.h"
#include "PictureBytes.h"
#include "support/FatalHook.h"

namespace {

using PictureTest::Bytes;
using PictureTest::Put32;

// The header fields that together name a pixel format. The reader holds them against each other,
// so changing one alone gives a contradictory header rather than another format.
struct KtxKind {
  uint32_t glType, glTypeSize, glFormat, glInternalFormat, glBaseInternalFormat;
};
constexpr KtxKind kRgb565{0x8363, 2, 0x1907, 0x8D62, 0x1907};
constexpr KtxKind kRgba4444{0x8033, 2, 0x1908, 0x8056, 0x1908};
constexpr KtxKind kEtc2Rgb8{0, 1, 0, 0x9274, 0x1907};

// Describes a file; the defaults suit a 4 x 4 picture of 16-bit pixels. `levels` starts empty, so
// a loadable file still needs its one level of 4 * 4 * 2 = 32 bytes from the test.
struct KtxFile {
  KtxKind kind = kRgb565;
  uint32_t width = 4, height = 4, depth = 0, arrays = 0, faces = 1;
  // Put32 writes the low byte first, so this lands in the file as 01 02 03 04.
  uint32_t endianness = 0x04030201;
  std::vector<std::pair<std::string, Bytes>> pairs;
  std::vector<Bytes> levels;  // raw level data, row padding included

  // Checks nothing, so that contradictory files can be built too. The identifier takes bytes 0 to
  // 11 and the twelve fields follow up to byte 60, with the level count last at 56. The size of
  // the key and value data is at 60 and the first pair's count at 64.
  Bytes Build() const {
    Bytes file = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    const uint32_t fields[] = {endianness,
                               kind.glType,
                               kind.glTypeSize,
                               kind.glFormat,
                               kind.glInternalFormat,
                               kind.glBaseInternalFormat,
                               width,
                               height,
                               depth,
                               arrays,
                               faces,
                               uint32_t(levels.size())};
    for (uint32_t field : fields) Put32(file, file.size(), field);
    // Gathered apart because the size of the whole region, padding included, is written ahead of
    // it.
    Bytes keyValues;
    for (const auto& [key, value] : pairs) {
      // The count covers the key, its NUL and the value, but neither itself nor the padding:
      // "note" with the value "hello" and a NUL counts 4 + 1 + 6 = 11.
      Put32(keyValues, keyValues.size(), uint32_t(key.size() + 1 + value.size()));
      keyValues.insert(keyValues.end(), key.begin(), key.end());
      keyValues.push_back(0);
      keyValues.insert(keyValues.end(), value.begin(), value.end());
      while (keyValues.size() % 4) keyValues.push_back(0);
    }
    Put32(file, file.size(), uint32_t(keyValues.size()));
    file.insert(file.end(), keyValues.begin(), keyValues.end());
    for (const Bytes& level : levels) {
      Put32(file, file.size(), uint32_t(level.size()));
      file.insert(file.end(), level.begin(), level.end());
      while (file.size() % 4) file.push_back(0);
    }
    return file;
  }
};

// Rising bytes, wrapping after 255, make a dropped or shifted byte show up in a comparison, which
// zeros would hide.
Bytes Counting(size_t size, uint8_t start = 1) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(start + i);
  return bytes;
}

Bytes Text(const std::string& text, bool withNul = true) {
  Bytes bytes(text.begin(), text.end());
  if (withNul) bytes.push_back(0);
  return bytes;
}

// Exceptions from the reader pass through, so a test can wrap the call in EXPECT_THROW. For an
// empty file the pointer handed over may be null, with size 0.
std::unique_ptr<Daxo::Image> LoadKtx(const Bytes& file) {
  auto image = std::make_unique<Daxo::Image>();
  Daxo::KTX::LoadImage(*image, file.data(), file.size());
  return image;
}

TEST(KTX, EveryKindGivesItsFormatCode) {
  struct Case {
    KtxKind kind;
    size_t levelBytes;  // for 8 x 8
    int32_t format;
  } cases[] = {
      {{0, 1, 0, 0x8C00, 0x1907}, 32, 10},
      {{0, 1, 0, 0x8C02, 0x1908}, 32, 11},
      {kRgba4444, 128, 4},
      {kRgb565, 128, 3},
      {kEtc2Rgb8, 32, 12},
      {{0, 1, 0, 0x9275, 0x1907}, 32, 13},
      {{0, 1, 0, 0x9276, 0x1908}, 32, 14},
      {{0, 1, 0, 0x9277, 0x1908}, 32, 15},
      {{0, 1, 0, 0x9278, 0x1908}, 64, 16},
      {{0, 1, 0, 0x9279, 0x1908}, 64, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    KtxFile ktx;
    ktx.kind = c.kind;
    ktx.width = ktx.height = 8;
    ktx.levels = {Counting(c.levelBytes)};
    const auto image = LoadKtx(ktx.Build());
    EXPECT_EQ(image->format, c.format);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->storedHeight, 8);
    EXPECT_EQ(image->mipLevelCount, 1);
    // At 8 pixels a 16-bit row is 16 bytes, already a multiple of 4, so there is no padding to
    // drop and the level must come back unchanged.
    EXPECT_EQ(image->pixels, ktx.levels[0]);
  }
}

TEST(KTX, SixteenBitRowsLoseTheirPaddingAndLevelsFollowEachOther) {
  KtxFile ktx;
  ktx.width = 3;
  ktx.height = 2;
  ktx.levels = {Counting(16), Counting(4, 100)};  // 3x2: rows of 6 + 2; 1x1: 2 + 2
  const auto image = LoadKtx(ktx.Build());
  EXPECT_EQ(image->format, Daxo::kImageRgb565);
  EXPECT_EQ(image->mipLevelCount, 2);
  const Bytes expected = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 100, 101};
  // The buffer has the padded size, 16 + 4, though the packed rows fill only 12 + 2 bytes of it.
  // The last 6 bytes are left out of the comparison.
  ASSERT_EQ(image->pixels.size(), 20u);  // the sum of the levels' sizes
  EXPECT_EQ(Bytes(image->pixels.begin(), image->pixels.begin() + 14), expected);
}

TEST(KTX, LogicalSizeComesFromDaxoSize) {
  KtxFile ktx;
  ktx.kind = kEtc2Rgb8;
  ktx.width = 128;
  ktx.height = 64;
  // One 8-byte block for every 4 x 4 pixels: 128 / 4 = 32 across and 64 / 4 = 16 down.
  ktx.levels = {Bytes(32 * 16 * 8)};
  Bytes size;
  // The value is two 32-bit numbers, width then height. They replace only the logical size; the
  // stored size stays that of the header.
  Put32(size, 0, 64);
  Put32(size, 4, 32);
  ktx.pairs = {{"DAXOsize", size}};
  const auto image = LoadKtx(ktx.Build());
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->height, 32);
  EXPECT_EQ(image->storedWidth, 128);
  EXPECT_EQ(image->storedHeight, 64);

  // A value that is not 8 bytes long ends in the fatal report, not in one of the reader's
  // exceptions.
  ktx.pairs = {{"DAXOsize", Bytes(7)}};
  EXPECT_FATAL_AT(LoadKtx(ktx.Build()), "Daxo/Graphics/KTX", 437);
}

// The whole value is compared, its NUL included: a missing NUL or a trailing space is refused like
// a wrong direction. Both spellings of the key count, and a file without the key is accepted.
TEST(KTX, OnlyTheTwoDownwardOrientationsAreAccepted) {
  struct Case {
    std::vector<std::pair<std::string, Bytes>> pairs;
    bool accepted;
  } cases[] = {
      {{}, true},
      {{{"KTXorientation", Text("S=r,T=d")}}, true},
      {{{"KTXorientation", Text("S=r,T=d,R=i")}}, true},
      {{{"KTXOrientation", Text("S=r,T=d")}}, true},
      {{{"other", Text("x")}, {"KTXorientation", Text("S=r,T=d")}}, true},
      {{{"KTXorientation", Text("S=r,T=u")}}, false},
      {{{"KTXOrientation", Text("S=l,T=d")}}, false},
      {{{"KTXorientation", Text("S=r,T=d", false)}}, false},
      {{{"KTXorientation", Text("S=r,T=d ")}}, false},
      // A repeated key replaces the earlier value.
      {{{"KTXorientation", Text("S=r,T=u")}, {"KTXorientation", Text("S=r,T=d")}}, true},
      {{{"KTXorientation", Text("S=r,T=d")}, {"KTXorientation", Text("S=r,T=u")}}, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    KtxFile ktx;
    ktx.pairs = c.pairs;
    ktx.levels = {Bytes(32)};
    if (c.accepted)
      EXPECT_NO_THROW(LoadKtx(ktx.Build()));
    else
      EXPECT_THROW(LoadKtx(ktx.Build()), Daxo::KTX::UnsupportedOrientation);
  }
}

// EXPECT_THROW also accepts classes derived from E. The trace names the case, since a failure is
// reported at the line in here for every caller.
template <class E>
void ExpectRefused(const Bytes& file, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_THROW(LoadKtx(file), E);
}

TEST(KTX, RefusalsCarryTheirKind) {
  KtxFile good;
  good.levels = {Bytes(32)};
  Bytes file = good.Build();
  file[1] = 'k';
  ExpectRefused<Daxo::KTX::InvalidFileIdentifier>(file, "identifier");
  ExpectRefused<Daxo::KTX::InvalidFileIdentifier>(Bytes(file.begin(), file.begin() + 8), "short identifier");

  KtxFile ktx = good;
  // Stored as 04 03 02 01, the marker of a file written in the other byte order. The remaining
  // fields keep their usual order, so the marker alone must cause the refusal.
  ktx.endianness = 0x01020304;
  ExpectRefused<Daxo::KTX::UnsupportedEndianness>(ktx.Build(), "big-endian");

  ktx = good;
  ktx.kind = {0x1401, 1, 0x1908, 0x8058, 0x1908};  // 8-bit RGBA
  ExpectRefused<Daxo::KTX::UnsupportedType>(ktx.Build(), "uncompressed 8-bit");
  ktx.kind = {0, 1, 0, 0x8C01, 0x1907};  // PVRTC 2 bpp
  ExpectRefused<Daxo::KTX::UnsupportedType>(ktx.Build(), "PVRTC 2 bpp");

  // Each change spoils one property of a good file. The glType stays a supported one throughout,
  // so a mismatch in the other format fields counts as a bad header and not as an unsupported
  // type. The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Field {
    const char* what;
    void (*change)(KtxFile&);
  } fields[] = {
      {"type size", [](KtxFile& k) { k.kind.glTypeSize = 1; }},
      {"format", [](KtxFile& k) { k.kind.glFormat = 0x1908; }},
      {"internal format", [](KtxFile& k) { k.kind.glInternalFormat = 0x8D61; }},
      {"base format", [](KtxFile& k) { k.kind.glBaseInternalFormat = 0x1908; }},
      {"depth", [](KtxFile& k) { k.depth = 1; }},
      {"array", [](KtxFile& k) { k.arrays = 1; }},
      {"cube", [](KtxFile& k) { k.faces = 6; }},
      {"no levels", [](KtxFile& k) { k.levels.clear(); }},
      {"one-dimensional", [](KtxFile& k) { k.height = 0; }},
      {"level size unlike the picture's", [](KtxFile& k) { k.levels = {Bytes(24)}; }},
  };
  for (const Field& f : fields) {
    ktx = good;
    f.change(ktx);
    ExpectRefused<Daxo::KTX::InvalidHeader>(ktx.Build(), f.what);
  }
}

TEST(KTX, RefusesEveryTruncationAndBrokenPairs) {
  KtxFile ktx;
  ktx.width = 3;
  ktx.height = 2;
  ktx.pairs = {{"KTXorientation", Text("S=r,T=d")}, {"note", Text("hello")}};
  ktx.levels = {Counting(16), Counting(4)};
  const Bytes good = ktx.Build();
  EXPECT_NO_THROW(LoadKtx(good));
  // Every proper prefix is tried, the empty one included. Which exception comes depends on where
  // the cut falls, so only the common base is asked for.
  for (size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(LoadKtx(Bytes(good.begin(), good.begin() + size)), Daxo::KTX::Error);
  }

  Bytes pairTooLong = good;
  Put32(pairTooLong, 64, 1000);  // the first pair's count passes the key and value data
  ExpectRefused<Daxo::KTX::InvalidHeader>(pairTooLong, "pair past its region");
  Bytes noNul = good;
  Put32(noNul, 64, 4);  // "KTXo": a key without its terminating NUL
  ExpectRefused<Daxo::KTX::InvalidHeader>(noNul, "key without NUL");
  Bytes regionTooLong = good;
  // Added to the 64 bytes before the region in 32 bits, this would wrap round to 48 and seem to
  // fit in the file.
  Put32(regionTooLong, 60, 0xFFFFFFF0);
  ExpectRefused<Daxo::KTX::InvalidHeader>(regionTooLong, "key and value data past the file");
  Bytes hugeLevels = good;
  Put32(hugeLevels, 56, 0xFFFFFFFF);
  ExpectRefused<Daxo::KTX::InvalidHeader>(hugeLevels, "absurd level count");
}

}  // namespace

namespace {

// A file cut inside its levels is found from the fixed header and the file's size alone.
TEST(KTX, TheHeaderRuleFindsACutFileFromItsFixedHeader) {
  KtxFile ktx;
  ktx.width = 3;
  ktx.height = 2;
  ktx.pairs = {{"note", Text("hello")}};  // 4 + 11 bytes, padded to 16
  ktx.levels = {Counting(16), Counting(4)};
  const Bytes good = ktx.Build();
  ASSERT_EQ(good.size(), 64u + 16 + (4 + 16) + (4 + 4));
  // Only the fixed header is offered for reading, with the whole file's size beside it. The sizes
  // stored in front of the levels lie beyond it, so the expected length has to follow from the
  // picture's dimensions and format.
  EXPECT_NO_THROW(Daxo::KTX::ReadHeader(good.data(), Daxo::KTX::kHeaderBytes, good.size()));
  // Caught by hand because the exception's members are checked too; the flag catches the case
  // where nothing is thrown.
  bool refused = false;
  try {
    Daxo::KTX::ReadHeader(good.data(), Daxo::KTX::kHeaderBytes, good.size() - 1);
  } catch (const Daxo::KTX::InvalidHeader& refusal) {
    refused = true;
    EXPECT_TRUE(refusal.cutShort);
    EXPECT_EQ(refusal.cause, "it is cut short: its header promises 108 bytes, the file holds 107");
  }
  EXPECT_TRUE(refused);
}

}  // namespace
