#pragma once

#include <cstddef>
#include <cstdint>

#include "Daxo/Graphics/PictureRefusal.h"

namespace Daxo {

class Image;

namespace DDS {

// Thrown for any file the reader refuses, a short one included.
struct InvalidFormatError : PictureRefusal {};

// The bytes of the header; the blocks follow it.
constexpr size_t kHeaderBytes = 128;

// What the header says of the blocks after it.
struct Header {
  int32_t format = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t levels = 1;
  uint64_t dataSize = 0;  // every level's blocks together
};

// The header rule, which the reader and the check of a picture at opening share: reads the header from
// the file's first bytes (`head`: the whole file, or at least kHeaderBytes of it) and checks that the
// file's `fileSize` bytes hold every level it promises. Throws InvalidFormatError.
Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize);

// Fills the image from a DDS file holding DXT1 to DXT5 blocks.
void LoadImage(Image& image, const uint8_t* data, size_t size);

}  // namespace DDS
}  // namespace Daxo
