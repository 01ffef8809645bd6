#pragma once

#include <cstddef>
#include <cstdint>

namespace Daxo {

class Image;

namespace PCX {

// Fills the image from an 8-bit grayscale, run-length encoded PCX file (one channel).
void LoadImage(Image& image, const uint8_t* data, size_t size);

}  // namespace PCX
}  // namespace Daxo
