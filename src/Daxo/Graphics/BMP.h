#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Daxo {

class Image;

namespace BMP {

// Fills the image from a Windows bitmap: 24 and 32 bits per pixel, 32-bit bit fields in the 8-8-8-8
// layout, and black-and-white 1 bit per pixel. Anything else is a fatal report naming the picture.
void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id = {});

}  // namespace BMP
}  // namespace Daxo
