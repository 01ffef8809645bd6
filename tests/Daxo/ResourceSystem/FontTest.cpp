#include "Daxo/ResourceSystem/Font.h"

#include <gtest/gtest.h>

namespace {

// Pages 0 and 1 with glyphs for 'A' (1), 'B' (2) and 200 (3); page 1 shares no block with page 0.
void FillTwoPages(Daxo::Font& font) {
  for (int32_t i = 0; i < 4; ++i) {
    Daxo::GlyphMetrics metrics;
    metrics.advance = 100 + i;
    font.glyphs.push_back(metrics);
  }
  font.firstPage = 0;
  font.glyphIndices.assign(2 * Daxo::Font::kPageSize, 0);
  font.glyphIndices['A'] = 1;
  font.glyphIndices['B'] = 2;
  font.glyphIndices[Daxo::Font::kPageSize + (200 - 128)] = 3;
  font.pageOffsets = {0, Daxo::Font::kPageSize};
}

TEST(Font, GlyphsByCodePointWithTheMissingGlyphForTheRest) {
  Daxo::Font font;
  FillTwoPages(font);
  struct Case {
    uint32_t codePoint;
    int32_t advance;
  } cases[] = {
      {'A', 101},        {'B', 102}, {200, 103}, {'C', 100},  // inside a page, no glyph
      {255, 100},                                             // last page, no glyph
      {256, 100},                                             // beyond the last page
      {0x10FFFF, 100},                                        // far beyond
      {0xFFFFFFFF, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePoint);
    EXPECT_EQ(font.GetGlyph(c.codePoint).advance, c.advance);
  }
}

TEST(Font, PagesBeforeTheFirstAndBrokenTablesGiveTheMissingGlyph) {
  Daxo::Font font;
  FillTwoPages(font);
  font.firstPage = 1;  // the same tables now serve pages 1 and 2
  EXPECT_EQ(font.GetGlyph('A').advance, 100);
  EXPECT_EQ(font.GetGlyph(128 + 'A').advance, 101);
  font.glyphIndices['B'] = 99;  // an index past the glyphs
  EXPECT_EQ(font.GetGlyph(128 + 'B').advance, 100);
  font.pageOffsets = {0, 1000};  // an offset past the table
  EXPECT_EQ(font.GetGlyph(256 + 'A').advance, 100);
}

}  // namespace
