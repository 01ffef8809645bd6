#pragma once

#include <cstdint>

namespace Daxo {
class Image;
}

// One texture of a view polygon, built just before the polygon is drawn.
struct ViewTextureRef {
  uint8_t format = 0;
  int16_t width = 0;  // the view size of the image
  int16_t height = 0;
  const uint8_t* pixels = nullptr;
  const uint16_t* palette = nullptr;
  const Daxo::Image* image = nullptr;
  uint8_t transposed = 0;
  uint8_t colourised = 0;  // a variant was applied
};

// One blend mask; its first three fields are the driver's alpha mask record.
struct ViewMaskRef {
  int16_t width = 0;
  int16_t height = 0;
  const void* pixels = nullptr;
  const Daxo::Image* image = nullptr;
};
