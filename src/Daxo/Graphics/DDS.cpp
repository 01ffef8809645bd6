#include "Daxo/Graphics/DDS.h"

#include <algorithm>
#include <cstring>

#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/ByteCursor.h"

namespace Daxo::DDS {

namespace {

constexpr uint32_t kHeaderFlagsRequired = 0x1007;  // caps, height, width, pixel format
constexpr uint32_t kHeaderFlagMipCount = 0x20000;
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsMipmap = 0x400000;
constexpr uint32_t kCapsComplex = 8;
constexpr uint32_t kPixelFormatFourCC = 4;

[[noreturn]] void Refuse() {
  throw InvalidFormatError{{"its header is no DDS header of DXT1 to DXT5 blocks that the reader takes"}};
}

[[noreturn]] void EndsInHeader() {
  throw InvalidFormatError{{"it ends inside its DDS header", true}};
}

}  // namespace

Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize) {
  ByteCursor file(head, headSize, &EndsInHeader);
  if (fileSize < headSize) EndsInHeader();
  if (std::memcmp(file.Bytes(4), "DDS ", 4) != 0) Refuse();
  file.Need(kHeaderBytes - 4);
  const uint32_t headerSize = file.U32At(4);
  const uint32_t flags = file.U32At(8);
  const uint32_t height = file.U32At(12);
  const uint32_t width = file.U32At(16);
  const uint32_t mipCount = file.U32At(28);
  const uint32_t pixelFormatSize = file.U32At(76);
  const uint32_t pixelFormatFlags = file.U32At(80);
  const uint32_t caps = file.U32At(108);

  if (headerSize != 124) Refuse();
  if ((flags & kHeaderFlagsRequired) != kHeaderFlagsRequired) Refuse();
  if (width % 4 != 0 || height % 4 != 0) Refuse();
  if (!(caps & kCapsTexture)) Refuse();
  if ((caps & kCapsMipmap) && (!(caps & kCapsComplex) || mipCount < 2)) Refuse();
  if (pixelFormatSize != 32 || !(pixelFormatFlags & kPixelFormatFourCC)) Refuse();
  // Sizes beyond the range of the image's signed fields cannot come from a real picture.
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) Refuse();

  const uint8_t* fourCC = head + 84;
  if (std::memcmp(fourCC, "DXT", 3) != 0 || fourCC[3] < '1' || fourCC[3] > '5') Refuse();
  Header header;
  header.format = kImageDxt1 + (fourCC[3] - '1');
  header.width = width;
  header.height = height;
  const uint64_t blockBytes = header.format == kImageDxt1 ? 8 : 16;

  // A count of 0 with the flag set still means the one level the file holds; zero levels would
  // leave an image with a size and no pixels.
  header.levels = (flags & kHeaderFlagMipCount) ? std::max<uint32_t>(mipCount, 1) : 1;
  // Every level holds at least one block, so the sum outgrows the file long before a huge count ends.
  const uint64_t available = fileSize - kHeaderBytes;
  uint64_t w = width, h = height;
  for (uint32_t level = 0; level < header.levels; ++level) {
    header.dataSize += ((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
    if (header.dataSize > available)
      throw InvalidFormatError{
          {PictureRefusal::CutShortCause(kHeaderBytes + header.dataSize, fileSize, level + 1 < header.levels),
           true}};
    w = std::max<uint64_t>(1, w / 2);
    h = std::max<uint64_t>(1, h / 2);
  }
  return header;
}

void LoadImage(Image& image, const uint8_t* data, size_t size) {
  const Header header = ReadHeader(data, size, size);
  const uint8_t* blocks = data + kHeaderBytes;
  image.pixels.assign(blocks, blocks + header.dataSize);
  image.format = header.format;
  image.width = image.storedWidth = static_cast<int32_t>(header.width);
  image.height = image.storedHeight = static_cast<int32_t>(header.height);
  image.mipLevelCount = static_cast<int32_t>(header.levels);
}

}  // namespace Daxo::DDS
