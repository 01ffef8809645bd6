#pragma once

#include <cstdint>

namespace Daxo {

// Where one glyph (at one sub-pixel phase) sits in a font's atlas; all zero for a glyph without pixels.
struct GlyphTexture {
  int32_t offsetX = 0;  // bitmap left - 1
  int32_t offsetY = 0;  // -(bitmap top) - 1
  int32_t width = 0;    // bitmap width + 2 (a one-texel border on each side)
  int32_t height = 0;   // bitmap height + 2
  float left = 0;       // texture coordinates, fractions of the atlas size
  float top = 0;
  float right = 0;
  float bottom = 0;
};

}  // namespace Daxo
