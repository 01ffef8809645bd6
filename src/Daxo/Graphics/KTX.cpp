/*
 * Validates KTX 1 textures of a fixed set of formats and copies their mip levels into an Image.
 * ReadHeader checks the fixed fields against a table row and works out from the dimensions how
 * many bytes the file must hold. LoadImage repeats that check, reads the key-value block, then
 * walks the levels twice: once to verify each stored size, once to copy. Faults are mostly thrown
 * as exceptions, and the image is not touched until the copy is complete.
 */
#include "Daxo/Graphics/KTX.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"

namespace Daxo::KTX {

namespace {

constexpr uint8_t kIdentifier[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kLittleEndian = 0x04030201;

constexpr uint32_t kGlRgb = 0x1907;
constexpr uint32_t kGlRgba = 0x1908;

enum class LevelSize { Packed16, Pvrtc4, Blocks8, Blocks16 };

struct Kind {
  uint32_t glType;
  uint32_t glTypeSize;
  uint32_t glFormat;
  uint32_t glInternalFormat;
  uint32_t glBaseInternalFormat;
  int32_t format;
  LevelSize levelSize;
};

// FindKind takes the first match, by glType alone when that is not 0, so each non-zero glType may
// appear in just one row.
constexpr Kind kKinds[] = {
    {0, 1, 0, 0x8C00, kGlRgb, kImagePvrtcRgb4, LevelSize::Pvrtc4},
    {0, 1, 0, 0x8C02, kGlRgba, kImagePvrtcRgba4, LevelSize::Pvrtc4},
    {0x8033, 2, kGlRgba, 0x8056, kGlRgba, kImageRgba4444, LevelSize::Packed16},
    {0x8363, 2, kGlRgb, 0x8D62, kGlRgb, kImageRgb565, LevelSize::Packed16},
    {0, 1, 0, 0x9274, kGlRgb, kImageEtc2Rgb8, LevelSize::Blocks8},
    {0, 1, 0, 0x9275, kGlRgb, kImageEtc2Srgb8, LevelSize::Blocks8},
    {0, 1, 0, 0x9276, kGlRgba, kImageEtc2Rgb8A1, LevelSize::Blocks8},
    {0, 1, 0, 0x9277, kGlRgba, kImageEtc2Srgb8A1, LevelSize::Blocks8},
    {0, 1, 0, 0x9278, kGlRgba, kImageEtc2Rgba8, LevelSize::Blocks16},
    {0, 1, 0, 0x9279, kGlRgba, kImageEtc2Srgb8Alpha8, LevelSize::Blocks16},
};

// Handed to the byte cursors as their handler for reads past the end; it must not return.
[[noreturn]] void ShortFile() {
  throw InvalidHeader();
}

// With a non-zero glType the internal format is not compared here. ReadHeader does that
// afterwards, so a mismatch there is an InvalidHeader, not an UnsupportedType.
const Kind& FindKind(uint32_t glType, uint32_t glInternalFormat) {
  for (const Kind& kind : kKinds) {
    if (glType != 0 ? kind.glType == glType : (kind.glType == 0 && kind.glInternalFormat == glInternalFormat))
      return kind;
  }
  throw UnsupportedType();
}

uint64_t RoundUp4(uint64_t value) {
  return (value + 3) & ~uint64_t(3);
}

// What one level of the kind must hold; the file's imageSize has to agree, so that whoever uploads
// the pixels never reads past them.
uint64_t ExpectedLevelSize(LevelSize levelSize, uint64_t w, uint64_t h) {
  // Examples: Packed16 at 3x2 has 6-byte rows padded to 8, so 16 bytes. Pvrtc4 at 4x4 counts as
  // 8x8, so 32 bytes. Blocks8 at 5x5 needs 2x2 blocks, also 32 bytes.
  switch (levelSize) {
    case LevelSize::Packed16:
      return h * RoundUp4(w * 2);
    case LevelSize::Pvrtc4:
      return std::max<uint64_t>(w, 8) * std::max<uint64_t>(h, 8) / 2;
    case LevelSize::Blocks8:
      return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case LevelSize::Blocks16:
      return ((w + 3) / 4) * ((h + 3) / 4) * 16;
  }
  return 0;
}

uint64_t LevelDimension(uint32_t size, uint32_t level) {
  // Shifting a 32-bit value by 32 or more is undefined, hence the level test. Sizes stop at 1: a
  // width of 5 gives 5, 2, 1, 1.
  return level < 32 ? std::max<uint64_t>(1, size >> level) : 1;
}

using KeyValues = std::map<std::string, std::vector<uint8_t>>;

KeyValues ReadKeyValues(ByteCursor& file, uint32_t byteCount) {
  // A cursor of its own confines the pairs to their block, so a wrong pair size cannot reach into
  // the level data.
  ByteCursor region(file.Bytes(byteCount), byteCount, &ShortFile);
  KeyValues pairs;
  while (region.Remaining() > 0) {
    const uint32_t pairSize = region.U32();
    const size_t start = region.Position();
    const uint8_t* pair = region.Bytes(pairSize);
    // The key must end with a NUL inside its pair; a pair of size 0 therefore fails too.
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(pair, 0, pairSize));
    if (!end) throw InvalidHeader();
    std::string key(reinterpret_cast<const char*>(pair), end - pair);
    // The value is everything after the key's NUL. When a key is repeated, the last value replaces
    // the earlier one.
    pairs[key].assign(end + 1, pair + pairSize);
    // Pairs are padded to 4 bytes, so one of size 10 advances 12. The limit lets the last pair go
    // without its padding.
    region.Seek(std::min<uint64_t>(start + RoundUp4(pairSize), byteCount));
  }
  return pairs;
}

bool HasValue(const std::vector<uint8_t>& value, const char* text) {
  // The stored value must include its terminating NUL: "S=r,T=d" has to be 8 bytes long.
  return value.size() == std::strlen(text) + 1 && std::memcmp(value.data(), text, value.size()) == 0;
}

// Accepts rows running downwards, the order Image keeps. A file with neither key passes; if both
// spellings are present, both must agree with this.
void CheckOrientation(const KeyValues& pairs) {
  for (const char* key : {"KTXorientation", "KTXOrientation"}) {
    auto found = pairs.find(key);
    if (found == pairs.end()) continue;
    if (!HasValue(found->second, "S=r,T=d") && !HasValue(found->second, "S=r,T=d,R=i"))
      throw UnsupportedOrientation();
  }
}

}  // namespace

Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize) {
  // Compared before any cursor read, so a file under 12 bytes is reported as a wrong identifier
  // and not as a short one.
  if (headSize < sizeof kIdentifier || std::memcmp(head, kIdentifier, sizeof kIdentifier) != 0)
    throw InvalidFileIdentifier();
  ByteCursor file(head, headSize, &ShortFile);
  file.Seek(sizeof kIdentifier);
  if (file.U32() != kLittleEndian) throw UnsupportedEndianness();
  Header header;
  header.glType = file.U32();
  const uint32_t glTypeSize = file.U32();
  const uint32_t glFormat = file.U32();
  header.glInternalFormat = file.U32();
  const uint32_t glBaseInternalFormat = file.U32();
  header.pixelWidth = file.U32();
  header.pixelHeight = file.U32();
  const uint32_t pixelDepth = file.U32();
  const uint32_t arrayElements = file.U32();
  const uint32_t faces = file.U32();
  header.mipmapLevels = file.U32();
  header.keyValueBytes = file.U32();
  if (fileSize < headSize) ShortFile();

  const Kind& kind = FindKind(header.glType, header.glInternalFormat);
  if (glTypeSize != kind.glTypeSize || glFormat != kind.glFormat ||
      header.glInternalFormat != kind.glInternalFormat || glBaseInternalFormat != kind.glBaseInternalFormat)
    throw InvalidHeader();
  if (pixelDepth != 0 || arrayElements != 0 || faces != 1 || header.mipmapLevels == 0) throw InvalidHeader();
  // One-dimensional textures (height 0) are no picture; sizes must fit the image's signed fields.
  if (header.pixelWidth == 0 || header.pixelHeight == 0 || header.pixelWidth > 0x7FFFFFFF ||
      header.pixelHeight > 0x7FFFFFFF)
    throw InvalidHeader();

  // Each level is its size word and its padded bytes; every level takes some, so the sum outgrows
  // the file long before a huge count ends.
  uint64_t promised = kHeaderBytes + uint64_t(header.keyValueBytes);
  // Kept outside the loop: if the sum passes the file size before the last level, the cause is
  // told that further levels were still uncounted.
  uint32_t level = 0;
  for (; level < header.mipmapLevels && promised <= fileSize; ++level)
    promised += 4 + RoundUp4(ExpectedLevelSize(kind.levelSize, LevelDimension(header.pixelWidth, level),
                                               LevelDimension(header.pixelHeight, level)));
  if (promised > fileSize) {
    InvalidHeader cutShort;
    cutShort.cause = PictureRefusal::CutShortCause(promised, fileSize, level < header.mipmapLevels);
    cutShort.cutShort = true;
    throw cutShort;
  }
  return header;
}

void LoadImage(Image& image, const uint8_t* data, size_t size) {
  const Header header = ReadHeader(data, size, size);
  const Kind& kind = FindKind(header.glType, header.glInternalFormat);
  const uint32_t pixelWidth = header.pixelWidth, pixelHeight = header.pixelHeight;
  const uint32_t mipmapLevels = header.mipmapLevels;
  ByteCursor file(data, size, &ShortFile);
  file.Seek(kHeaderBytes);

  const KeyValues pairs = ReadKeyValues(file, header.keyValueBytes);
  CheckOrientation(pairs);

  // First pass: every level's size is checked against its dimensions and against the file.
  const size_t dataStart = file.Position();
  // Nothing is allocated for pixels until all stored sizes have matched, so a wrong size word
  // cannot drive the allocation or the copy.
  uint64_t pixelBytes = 0;
  for (uint32_t level = 0; level < mipmapLevels; ++level) {
    const uint32_t imageSize = file.U32();
    const uint64_t w = LevelDimension(pixelWidth, level), h = LevelDimension(pixelHeight, level);
    if (imageSize != ExpectedLevelSize(kind.levelSize, w, h)) throw InvalidHeader();
    file.Skip(RoundUp4(imageSize));
    pixelBytes += imageSize;
  }

  std::vector<uint8_t> pixels(pixelBytes);
  uint8_t* out = pixels.data();
  file.Seek(dataStart);
  for (uint32_t level = 0; level < mipmapLevels; ++level) {
    const uint32_t imageSize = file.U32();
    const uint64_t w = LevelDimension(pixelWidth, level), h = LevelDimension(pixelHeight, level);
    const uint8_t* levelData = file.Bytes(imageSize);
    if (kind.levelSize == LevelSize::Packed16 && w % 2 == 1) {
      // Rows in the file are padded to 4 bytes; the image keeps them tight.
      const size_t row = static_cast<size_t>(w * 2);
      for (uint64_t y = 0; y < h; ++y) {
        // Applies to odd widths only: 5 pixels take 10 bytes plus 2 of padding. Even widths
        // already fill a multiple of 4 and are copied whole.
        std::memcpy(out, levelData + y * (row + 2), row);
        out += row;
      }
    } else {
      std::memcpy(out, levelData, imageSize);
      out += imageSize;
    }
    // Some sizes are not multiples of 4: a 9x10 Pvrtc4 level has 45 bytes, so 3 are skipped to
    // reach the next size word.
    file.Skip(RoundUp4(imageSize) - imageSize);
  }

  // The first change to the image; an exception thrown before this point leaves it as it was.
  image.pixels = std::move(pixels);
  image.format = kind.format;
  image.width = image.storedWidth = static_cast<int32_t>(pixelWidth);
  image.height = image.storedHeight = static_cast<int32_t>(pixelHeight);
  image.mipLevelCount = static_cast<int32_t>(mipmapLevels);

  // An optional pair of 32-bit values, width then height, replaces the logical size only. This
  // must follow the assignments above, and storedWidth and storedHeight keep describing the pixel
  // data.
  auto logicalSize = pairs.find("DAXOsize");
  if (logicalSize != pairs.end()) {
    if (logicalSize->second.size() != 8) FATAL_ERROR("Daxo/Graphics/KTX", 437);
    ByteCursor value(logicalSize->second.data(), 8, &ShortFile);
    image.width = value.I32();
    image.height = value.I32();
  }
}

}  // namespace Daxo::KTX
