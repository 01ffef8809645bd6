#pragma once

#include "common/RgbaImage.h"

namespace Daxo {
class Image;
}

namespace OrvaneTools {

// Turns the first level of an engine image into RGBA at its stored size, DXT blocks decoded.
class ImageDecoder {
 public:
  // Throws std::runtime_error for formats without a decoder here (PVRTC, ETC2) and for pixel data
  // shorter than the format needs.
  static RgbaImage ToRgba(const Daxo::Image& image);
};

}  // namespace OrvaneTools
