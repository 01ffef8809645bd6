#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Daxo {

class Image;

namespace PCX {

// Fills the image from an 8-bit grayscale, run-length encoded PCX file (one channel).
void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id = {});

}  // namespace PCX
}  // namespace Daxo
