/*
 * Turns a code point into a glyph through a two-step page table, falling back to glyph 0 when a
 * page, an entry or a glyph lies out of range.
 */
#include "Daxo/ResourceSystem/Font.h"

namespace Daxo {

Font::~Font() = default;

uint32_t Font::GetGlyphIndex(uint32_t codePoint) const {
  // Code point 200 is on page 1, at place 72 of its block.
  const uint32_t page = codePoint / kPageSize;
  uint32_t glyph = 0;
  if (page >= firstPage && page - firstPage < pageOffsets.size()) {
    const uint64_t entry = uint64_t(pageOffsets[page - firstPage]) + codePoint % kPageSize;
    if (entry < glyphIndices.size()) glyph = glyphIndices[entry];
  }
  return glyph < glyphs.size() ? glyph : 0;
}

const GlyphMetrics& Font::GetGlyph(uint32_t codePoint) const {
  static const GlyphMetrics kNone;
  if (glyphs.empty()) return kNone;
  return glyphs[GetGlyphIndex(codePoint)];
}

}  // namespace Daxo
