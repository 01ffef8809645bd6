#pragma once

#include <cstdint>

namespace Daxo {

// One glyph's measures: font units for an unhinted font, whole pixels for a hinted one.
struct GlyphMetrics {
  int32_t advance = 0;
  int32_t bearingX = 0;  // left side
  int32_t bearingY = 0;  // top above the baseline
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace Daxo
