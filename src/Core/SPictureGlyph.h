#pragma once

#include <cstdint>

namespace Daxo {
class Image;
}

// A picture drawn inside a line of text in place of a byte, measured like a glyph (font units).
struct SPictureGlyph {
  int32_t advance = 0;
  int32_t leftBearing = 0;
  int32_t third = 0;  // always 0
  int32_t topBearing = 0;
  int32_t width = 0;
  int32_t height = 0;
  Daxo::Image* picture = nullptr;  // owned by the resource system
};
