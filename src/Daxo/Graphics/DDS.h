#pragma once

#include <cstddef>
#include <cstdint>

namespace Daxo {

class Image;

namespace DDS {

// Thrown for any file the reader refuses, a short one included.
struct InvalidFormatError {};

// Fills the image from a DDS file holding DXT1 to DXT5 blocks.
void LoadImage(Image& image, const uint8_t* data, size_t size);

}  // namespace DDS
}  // namespace Daxo
