#pragma once

#include <cstddef>
#include <cstdint>

#include "Daxo/Graphics/PictureRefusal.h"

namespace Daxo {

class Image;

namespace KTX {

// The reader's refusals; a short file is an invalid header.
struct Error : PictureRefusal {};
struct InvalidFileIdentifier : Error {};
struct UnsupportedEndianness : Error {};
struct UnsupportedType : Error {};
struct InvalidHeader : Error {};
struct UnsupportedOrientation : Error {};

// The fixed header's bytes; the key and value data follow it, then the levels.
constexpr size_t kHeaderBytes = 64;

// What the fixed header says.
struct Header {
  uint32_t glType = 0;
  uint32_t glInternalFormat = 0;
  uint32_t pixelWidth = 0;
  uint32_t pixelHeight = 0;
  uint32_t mipmapLevels = 0;
  uint32_t keyValueBytes = 0;
};

// The header rule, which the reader and the check of a picture at opening share: reads the fixed
// header from the file's first bytes (`head`: the whole file, or at least kHeaderBytes of it) and checks
// that the file's `fileSize` bytes hold the key and value data and every level it promises. The words
// inside that data (the pairs, each level's size) are the reader's to check. Throws Error.
Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize);

// Fills the image from a KTX 1.1 file: 16-bit 5-6-5 and 4-4-4-4, PVRTC 4 bpp and ETC2 kinds.
void LoadImage(Image& image, const uint8_t* data, size_t size);

}  // namespace KTX
}  // namespace Daxo
