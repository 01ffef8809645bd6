#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/GlyphMetrics.h"
#include "Daxo/ResourceSystem/GlyphTexture.h"

namespace Daxo {

// A bitmap font built from a typeface: glyph measures, code-point pages and an 8-bit coverage atlas.
class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The measures of a code point's glyph; glyph 0, the missing glyph, for a code point the font lacks.
  const GlyphMetrics& GetGlyph(uint32_t codePoint) const;
  // The index of a code point's glyph in glyphs (its textures start at index x subPixelPositions);
  // 0 for a code point the font lacks.
  uint32_t GetGlyphIndex(uint32_t codePoint) const;

  static constexpr uint32_t kPageSize = 128;

  int32_t lineHeight = 0;        // font units, the face's height
  bool metricsInPixels = false;  // built with hinting: metrics in pixels, else in font units
  int32_t unitsPerEm = 0;
  int32_t faceHeight = 0;
  int32_t capHeight = 0;  // 'W', font units
  int32_t xHeight = 0;    // 'x', font units
  int32_t ascender = 0;
  int32_t descender = 0;
  int32_t minLeft = INT_MAX;  // bounds over all glyphs, in the unit of the metrics
  int32_t minBottom = INT_MAX;
  int32_t maxRight = INT_MIN;
  int32_t maxTop = INT_MIN;
  int32_t fixedAdvance = 0;  // the largest advance of a fixed-width face, else 0
  float size = 0;            // the pixel size the font was built for
  float emSize = 0;          // units per em x size / cap height
  int32_t subPixelPositions = 1;
  std::vector<GlyphMetrics> glyphs;         // index 0 is the missing glyph
  std::vector<GlyphTexture> glyphTextures;  // glyph g at phase k: g x subPixelPositions + k
  uint32_t firstPage = 0;                   // page of the first code point after 0
  std::vector<uint32_t> glyphIndices;       // blocks of kPageSize glyph indices
  std::vector<uint32_t> pageOffsets;        // per page from the first: its block's offset
  std::unique_ptr<Image> atlas;             // format 0, one coverage channel
  std::unique_ptr<Font> outline;            // built with the stroke effect, or null
};

}  // namespace Daxo
