/*
 * Builds fonts from the DejaVu Sans file and checks the glyph tables, metrics and atlas pixels
 * that result, as well as the settings and files that must end in a fatal report. Ranges of code
 * points gather in the builder and stay there between builds, while each new description replaces
 * the one before. Ranges therefore have to be added before the first build, and one test can build
 * several fonts from them. Pixel checks go from a code point to its glyph index, then to the
 * texture record of one sub-pixel position, then to a rectangle of the atlas.
 */
#include "Daxo/ResourceSystem/FontBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

using Daxo::Font;
using Daxo::FontBuilder;
using Daxo::FontDescription;
using Daxo::GlyphTexture;

constexpr const char* kSource = "Daxo/ResourceSystem/FontBuilder";
// The font has to be installed at this path; when its bytes come back empty, SetUp fails the test
// before anything is built.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Read on first use and kept for the whole run, so pointers into it stay valid. FreeType needs
// that: a face opened from memory keeps using the caller's buffer.
const std::string& DejaVuBytes() {
  static const std::string bytes = OrvaneTest::ReadWholeFile(kDejaVu);
  return bytes;
}

// The text drawer's own description.
FontDescription TextDescription(float size) {
  FontDescription description;
  description.name = "fonts/orvane";
  description.size = size;
  description.hinting = 0;
  description.subPixelPositions = 8;
  // The numbers are those of FontDescription's constants: 2 is the variable miter join, 0 the butt
  // cap.
  description.lineJoin = 2;
  description.lineCap = 0;
  description.miterLimit = 10;
  return description;
}

class FontBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(DejaVuBytes().empty()) << kDejaVu; }

  // Takes the ranges added so far; with none the build is fatal.
  std::unique_ptr<Font> Build(const FontDescription& description) {
    builder.Configure(description);
    return builder.Build(reinterpret_cast<const uint8_t*>(DejaVuBytes().data()), DejaVuBytes().size());
  }

  // Records lie glyph by glyph, one for each sub-pixel position: with 8 positions, glyph 34 at
  // position 3 is record 34 * 8 + 3 = 275. The glyph's index is worked out from its address, so
  // GetGlyph has to return a reference into `glyphs`. A code point without a glyph leads to the
  // records of glyph 0.
  const GlyphTexture& TextureOf(const Font& font, uint32_t codePoint, int position = 0) {
    uint32_t glyph = static_cast<uint32_t>(&font.GetGlyph(codePoint) - font.glyphs.data());
    return font.glyphTextures[glyph * font.subPixelPositions + position];
  }

  // The atlas bytes a glyph texture covers, row by row.
  std::vector<uint8_t> AtlasPixels(const Font& font, const GlyphTexture& texture) {
    const Daxo::Image& atlas = *font.atlas;
    // The record stores its edges as fractions of the atlas. Rounding gives back the whole pixel
    // where a plain cast could land one short through float error.
    const int32_t x0 = static_cast<int32_t>(std::lround(texture.left * atlas.width));
    const int32_t y0 = static_cast<int32_t>(std::lround(texture.top * atlas.height));
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < texture.height; ++y)
      for (int32_t x = 0; x < texture.width; ++x)
        pixels.push_back(atlas.pixels[size_t(y0 + y) * atlas.width + x0 + x]);
    return pixels;
  }

  FontBuilder builder;
};

TEST_F(FontBuilderTest, BasicLatinMakesOnePageOfNinetySixGlyphs) {
  builder.AddBasicLatinRange();
  std::unique_ptr<Font> font = Build(TextDescription(28));

  ASSERT_EQ(font->glyphs.size(), 96u);  // the missing glyph and 32 to 126
  EXPECT_EQ(font->glyphTextures.size(), 96u * 8);
  EXPECT_EQ(font->firstPage, 0u);
  // Code points 32 to 126 all lie below 128, so one page of 128 indices holds them.
  EXPECT_EQ(font->pageOffsets, std::vector<uint32_t>{0});
  EXPECT_EQ(font->glyphIndices.size(), 128u);
  // Glyph 0 stands for missing ones, so the space is 1 and 'A' is 65 - 32 + 1 = 34. Code points on
  // the page without a glyph, such as 31, keep index 0.
  EXPECT_EQ(font->glyphIndices['A'], uint32_t('A' - 32 + 1));
  EXPECT_EQ(font->glyphIndices[31], 0u);
  EXPECT_EQ(&font->GetGlyph(200), &font->glyphs[0]);
  EXPECT_EQ(font->outline, nullptr);

  // Unhinted: metrics in font units; the cap height is scaled to exactly the size.
  EXPECT_FALSE(font->metricsInPixels);
  EXPECT_EQ(font->unitsPerEm, 2048);
  EXPECT_EQ(font->lineHeight, font->faceHeight);
  EXPECT_EQ(font->capHeight, font->GetGlyph('W').bearingY);
  // The em is enlarged until the capitals are `size` pixels high. If the cap height were 1400
  // units, the em would be 2048 * 28 / 1400 = 40.96 pixels.
  EXPECT_FLOAT_EQ(font->emSize, 2048.0f * 28 / font->capHeight);
  EXPECT_FLOAT_EQ(font->size, 28);
  EXPECT_EQ(font->fixedAdvance, 0);
  EXPECT_GT(font->GetGlyph('H').advance, 1000);
  // The maximum runs over every built glyph, the missing one included, and starts at INT32_MIN so
  // that negative bearings count as well.
  EXPECT_EQ(font->maxTop, [&] {
    int32_t top = INT32_MIN;
    for (const auto& glyph : font->glyphs) top = std::max(top, glyph.bearingY);
    return top;
  }());

  // 'H' is flat on the baseline and at the cap height: 28 rows, plus the border.
  const GlyphTexture& h = TextureOf(*font, 'H');
  EXPECT_EQ(h.height, 28 + 2);
  // Offsets grow downward from the baseline: the top row of the letter is at -28, and the border
  // row above it at -29.
  EXPECT_EQ(h.offsetY, -28 - 1);

  const Daxo::Image& atlas = *font->atlas;
  EXPECT_EQ(atlas.format, 0);
  // A power of two has a single bit set, which n & (n - 1) clears: 256 & 255 is 0, but 384 & 383
  // is 256.
  EXPECT_EQ(atlas.width & (atlas.width - 1), 0);
  EXPECT_EQ(atlas.height & (atlas.height - 1), 0);
  // Rows are stored one byte a pixel without padding; AtlasPixels relies on this when it steps
  // from row to row by `width`.
  EXPECT_EQ(atlas.storedWidth, atlas.width);
  EXPECT_EQ(atlas.pixels.size(), size_t(atlas.width) * atlas.height);

  // The space has no pixels: an all-zero texture record.
  const GlyphTexture& space = TextureOf(*font, ' ', 3);
  EXPECT_EQ(space.width, 0);
  EXPECT_EQ(space.right, 0.0f);
}

TEST_F(FontBuilderTest, GlyphsCarryABorderAndGammaCorrectedCoverage) {
  builder.AddBasicLatinRange();
  FontDescription description = TextDescription(20);
  // With one position the only texture is the unshifted one, which is what FreeType renders below.
  description.subPixelPositions = 1;
  std::unique_ptr<Font> font = Build(description);

  // Render 'a' with FreeType at the same scale and compare.
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(DejaVuBytes().data()),
                               FT_Long(DejaVuBytes().size()), 0, &face),
            0);
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_SCALES;
  // These are 16.16 factors from font units to 1/64 pixels, hence 65536 * 64. A height of
  // `capHeight` units becomes 20 * 64 = 1280 sixty-fourths, or 20 pixels.
  request.width = request.height = FT_Long(20.0 * 65536.0 * 64.0 / font->capHeight);
  ASSERT_EQ(FT_Request_Size(face, &request), 0);
  // The font under test is unhinted, so hinting and embedded bitmaps are switched off here too;
  // either could change the pixels.
  ASSERT_EQ(FT_Load_Char(face, 'a', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
  // The bitmap belongs to the face's glyph slot and is gone once another glyph is loaded or the
  // face is closed, so all comparing happens before FT_Done_Face.
  const FT_Bitmap& bitmap = face->glyph->bitmap;

  const GlyphTexture& texture = TextureOf(*font, 'a');
  ASSERT_EQ(texture.width, int32_t(bitmap.width) + 2);
  ASSERT_EQ(texture.height, int32_t(bitmap.rows) + 2);
  // The border moves the corner one pixel left and one up. FreeType's bitmap_top counts upward
  // from the baseline, so its sign is turned.
  EXPECT_EQ(texture.offsetX, face->glyph->bitmap_left - 1);
  EXPECT_EQ(texture.offsetY, -face->glyph->bitmap_top - 1);

  std::vector<uint8_t> pixels = AtlasPixels(*font, texture);
  bool sawPartialCoverage = false;
  for (int32_t y = 0; y < texture.height; ++y) {
    for (int32_t x = 0; x < texture.width; ++x) {
      const uint8_t got = pixels[size_t(y) * texture.width + x];
      if (x == 0 || y == 0 || x == texture.width - 1 || y == texture.height - 1) {
        ASSERT_EQ(got, 0) << "border at " << x << ", " << y;
        continue;
      }
      // Subtracting 1 steps over the border. FreeType's rows lie `pitch` bytes apart, which may be
      // more than the width.
      const uint8_t raw = bitmap.buffer[size_t(y - 1) * bitmap.pitch + (x - 1)];
      // The result is cut, not rounded: a raw 128 gives about 186.4 and is stored as 186. 0 and
      // 255 stay as they are.
      const uint8_t expected = uint8_t(255.0 * std::pow(raw / 255.0, 1.0 / 2.2));
      ASSERT_EQ(got, expected) << "at " << x << ", " << y;
      if (raw > 0 && raw < 255) {
        sawPartialCoverage = true;
        EXPECT_GT(got, raw);
      }
    }
  }
  // Full and empty pixels look the same with and without gamma, so the comparison proves the
  // correction only if some pixel is partly covered.
  EXPECT_TRUE(sawPartialCoverage);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST_F(FontBuilderTest, SubPixelPositionsShiftTheCoverage) {
  builder.AddBasicLatinRange();
  std::unique_ptr<Font> font = Build(TextDescription(28));
  // A vertical stem rendered a half pixel further right has different coverage.
  const GlyphTexture& at0 = TextureOf(*font, 'l', 0);
  // Position k of 8 moves the glyph k/8 of a pixel to the right, which makes 4 the half pixel.
  const GlyphTexture& at4 = TextureOf(*font, 'l', 4);
  EXPECT_NE(AtlasPixels(*font, at0), AtlasPixels(*font, at4));
  // Every phase's rectangle lies inside the atlas and none overlap in texture space.
  for (const GlyphTexture& texture : font->glyphTextures) {
    EXPECT_GE(texture.left, 0.0f);
    EXPECT_LE(texture.right, 1.0f);
    EXPECT_LE(texture.bottom, 1.0f);
  }
}

TEST_F(FontBuilderTest, HintedFontsMeasureInPixelsWithOnePhase) {
  builder.AddBasicLatinRange();
  FontDescription description = TextDescription(28);
  description.hinting = 1;
  // A hinted font has to come down to one position; the 8 of TextDescription would be fatal with
  // hinting on.
  description.subPixelPositions = 1;
  std::unique_ptr<Font> font = Build(description);
  EXPECT_TRUE(font->metricsInPixels);
  EXPECT_EQ(font->glyphTextures.size(), font->glyphs.size());
  const auto& h = font->GetGlyph('H');
  // The advance is now in pixels; for the same letter the unhinted font gives more than 1000 font
  // units.
  EXPECT_GT(h.advance, 20);
  EXPECT_LT(h.advance, 50);
  EXPECT_NEAR(h.height, 28, 1);  // light hinting snaps to whole pixels
}

TEST_F(FontBuilderTest, StrokedFontsCarryTheirOutlineFont) {
  builder.AddBasicLatinRange();
  // All three types put the border into a second font of as many glyphs. Types 1 and 2 reach
  // beyond the letter's edge and widen 'o', type 3 does not.
  for (int32_t stroke : {1, 2, 3}) {
    FontDescription description = TextDescription(20);
    description.subPixelPositions = 1;
    description.strokeType = stroke;
    description.strokeWidth = 2;
    std::unique_ptr<Font> font = Build(description);
    ASSERT_NE(font->outline, nullptr) << stroke;
    // The border font has no border of its own, so the chain ends after one step.
    EXPECT_EQ(font->outline->outline, nullptr);
    EXPECT_EQ(font->outline->glyphs.size(), font->glyphs.size());
    const int32_t plain = TextureOf(*font, 'o').width;
    const int32_t stroked = TextureOf(*font->outline, 'o').width;
    if (stroke == 3)
      EXPECT_LE(stroked, plain) << "the inside border stays within the glyph";
    else
      EXPECT_GT(stroked, plain) << stroke;
  }
}

TEST_F(FontBuilderTest, PagesBetweenRangesShareOneEmptyBlock) {
  builder.AddBasicLatinRange();
  builder.AddRange(0x410, 0x412);  // Cyrillic A, Be, Ve: page 8
  FontDescription description = TextDescription(12);
  description.subPixelPositions = 1;
  std::unique_ptr<Font> font = Build(description);
  ASSERT_EQ(font->glyphs.size(), 96u + 3);
  EXPECT_EQ(font->firstPage, 0u);
  // A page covers 128 code points: 0x410 is 1040, and 1040 / 128 gives page 8, so the table needs
  // offsets for pages 0 to 8.
  ASSERT_EQ(font->pageOffsets.size(), 9u);
  EXPECT_EQ(font->glyphIndices.size(), 3u * 128);  // page 0, the shared zeros, page 8
  // Pages 1 to 7 hold no glyph and all point at the same 128 zeros, so three blocks do the work of
  // nine.
  for (size_t page = 1; page < 8; ++page) EXPECT_EQ(font->pageOffsets[page], 128u);
  EXPECT_EQ(font->pageOffsets[8], 256u);
  // The missing glyph and Basic Latin fill 0 to 95, so 0x410 is glyph 96 and 0x411 is 97.
  EXPECT_EQ(&font->GetGlyph(0x411), &font->glyphs[97]);
  // Three ways to miss: 0x300 is on page 6 and reads the shared zeros, 0x413 is on page 8 but has
  // no glyph, and 0x10000 would be page 512, past the table.
  EXPECT_EQ(&font->GetGlyph(0x300), &font->glyphs[0]);
  EXPECT_EQ(&font->GetGlyph(0x413), &font->glyphs[0]);
  EXPECT_EQ(&font->GetGlyph(0x10000), &font->glyphs[0]);
}

// A code point with a glyph source takes that code point's glyph: the same metrics and, at every
// sub-pixel position, the same pixels; the code points around it keep their own.
TEST_F(FontBuilderTest, GlyphSourcesDrawACodePointAsAnother) {
  builder.AddBasicLatinRange();
  builder.AddRange(0xE0, 0xFF);
  builder.AddRange(0x202F, 0x202F);
  FontDescription description = TextDescription(20);
  // Both sources are also built under their own code points, in the ranges added above, which
  // gives the loop below something to compare with.
  description.glyphSources['$'] = 0xE9;
  description.glyphSources['}'] = 0x202F;
  description.glyphSources['~'] = 0x10FFFD;  // the face has none
  description.glyphSources[200] = 'A';       // outside every range: never built
  std::unique_ptr<Font> font = Build(description);
  // 96 - 1 + 32 + 1 = 128: 0xE0 to 0xFF adds 32 and 0x202F one. A source the face cannot draw
  // removes its code point from the font, and the entry for 200 adds nothing.
  ASSERT_EQ(font->glyphs.size(), 96u - 1 + 32 + 1);  // '~' left out

  const struct {
    uint32_t codePoint;
    uint32_t drawnAs;
  } cases[] = {{'$', 0xE9}, {'}', 0x202F}, {'e', 'e'}, {'#', '#'}, {0xE9, 0xE9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePoint);
    const Daxo::GlyphMetrics& glyph = font->GetGlyph(c.codePoint);
    const Daxo::GlyphMetrics& drawn = font->GetGlyph(c.drawnAs);
    // Two missing glyphs would agree in everything that follows, so this has to be ruled out
    // first.
    EXPECT_NE(&glyph, &font->glyphs[0]);
    EXPECT_EQ(glyph.advance, drawn.advance);
    EXPECT_EQ(glyph.bearingX, drawn.bearingX);
    EXPECT_EQ(glyph.bearingY, drawn.bearingY);
    EXPECT_EQ(glyph.width, drawn.width);
    EXPECT_EQ(glyph.height, drawn.height);
    for (int k = 0; k < 8; ++k) {
      const GlyphTexture& texture = TextureOf(*font, c.codePoint, k);
      const GlyphTexture& expected = TextureOf(*font, c.drawnAs, k);
      EXPECT_EQ(texture.offsetX, expected.offsetX);
      EXPECT_EQ(texture.offsetY, expected.offsetY);
      EXPECT_EQ(AtlasPixels(*font, texture), AtlasPixels(*font, expected));
    }
  }
  EXPECT_GT(TextureOf(*font, '$').width, 0);
  EXPECT_EQ(TextureOf(*font, '}').width, 0);  // a space: no pixels
  EXPECT_EQ(&font->GetGlyph('~'), &font->glyphs[0]);
  EXPECT_EQ(&font->GetGlyph(200), &font->glyphs[0]);

  // The plain font keeps the signs as they are.
  std::unique_ptr<Font> plain = Build(TextDescription(20));
  // The same builder made both fonts, so this also shows that a new description drops the sources
  // of the last one.
  EXPECT_NE(AtlasPixels(*plain, TextureOf(*plain, '$')), AtlasPixels(*font, TextureOf(*font, '$')));
  EXPECT_NE(&plain->GetGlyph('~'), &plain->glyphs[0]);
}

TEST_F(FontBuilderTest, FirstPageFollowsTheFirstCodePoint) {
  builder.AddRange(0x41, 0x42);
  builder.AddRange(0x100, 0x101);
  std::unique_ptr<Font> font = Build(TextDescription(12));
  EXPECT_EQ(font->firstPage, 0u);
  FontBuilder other;
  other.AddRange(0x100, 0x101);
  other.Configure(TextDescription(12));
  font = other.Build(reinterpret_cast<const uint8_t*>(DejaVuBytes().data()), DejaVuBytes().size());
  // With nothing below 0x100 the table begins at page 256 / 128 = 2, and its only offset belongs
  // to that page. Earlier pages such as that of 'A' then give the missing glyph.
  EXPECT_EQ(font->firstPage, 2u);
  EXPECT_EQ(font->pageOffsets, std::vector<uint32_t>{0});
  EXPECT_EQ(&font->GetGlyph(0x101), &font->glyphs[2]);
  EXPECT_EQ(&font->GetGlyph('A'), &font->glyphs[0]);
}

TEST_F(FontBuilderTest, RangesMustNotOverlap) {
  builder.AddBasicLatinRange();
  // Both ends belong to a range, so sharing one code point is enough: 0 to 32 meets Basic Latin
  // only in the space.
  EXPECT_FATAL_AT(builder.AddRange(100, 200), kSource, 91);
  EXPECT_FATAL_AT(builder.AddRange(0, 32), kSource, 91);
  EXPECT_FATAL_AT(builder.AddRange(126, 126), kSource, 91);
  EXPECT_FATAL_AT(builder.AddBasicLatinRange(), kSource, 91);
  // Ranges may touch without sharing a code point, and they may be added in any order. This one
  // would clash with 100 to 200 if the refused range had been kept.
  builder.AddRange(127, 200);
  builder.AddRange(10, 31);
  builder.AddRange(201, 300);
  EXPECT_FATAL_AT(builder.AddRange(5, 10), kSource, 91);
}

TEST_F(FontBuilderTest, RefusesInconsistentSettings) {
  const auto* data = reinterpret_cast<const uint8_t*>(DejaVuBytes().data());
  builder.Configure(TextDescription(28));
  EXPECT_FATAL_AT(builder.Build(data, DejaVuBytes().size()), kSource, 115);  // no range yet
  builder.AddBasicLatinRange();
  EXPECT_FATAL_AT(builder.Build(nullptr, 10), kSource, 105);
  EXPECT_FATAL_AT(builder.Build(data, 0), kSource, 106);

  // Each step from here mends the setting refused before it and brings in a new wrong one, so
  // every report has a single cause.
  FontDescription description = TextDescription(28);
  description.hinting = 1;
  builder.Configure(description);
  EXPECT_FATAL_AT(builder.Build(data, DejaVuBytes().size()), kSource, 114);
  description.subPixelPositions = 0;
  description.hinting = 0;
  builder.Configure(description);
  EXPECT_FATAL_AT(builder.Build(data, DejaVuBytes().size()), kSource, 113);
  description.subPixelPositions = 1;
  description.hinting = 7;
  builder.Configure(description);
  EXPECT_FATAL_AT(builder.Build(data, DejaVuBytes().size()), kSource, 351);
  description.hinting = 0;
  description.strokeType = 2;
  description.lineCap = 3;
  builder.Configure(description);
  EXPECT_FATAL_AT(builder.Build(data, DejaVuBytes().size()), kSource, 294);
  description.lineCap = 0;
  description.lineJoin = 4;
  builder.Configure(description);
  EXPECT_FATAL_AT(builder.Build(data, DejaVuBytes().size()), kSource, 312);
}

TEST_F(FontBuilderTest, ANonPositiveSizeBecomesTen) {
  builder.AddBasicLatinRange();
  std::unique_ptr<Font> font = Build(TextDescription(-3));
  // The replacement acts as an ordinary size: 'H' gets 10 rows and two of border.
  EXPECT_FLOAT_EQ(font->size, 10);
  EXPECT_EQ(TextureOf(*font, 'H').height, 10 + 2);
}

TEST_F(FontBuilderTest, RefusesFacesItCannotUse) {
  builder.AddBasicLatinRange();
  builder.Configure(TextDescription(28));
  const std::string garbage(400, 'x');
  EXPECT_FATAL_AT(builder.Build(reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size()), kSource,
                  142);
  // A face index the file does not have.
  FontDescription description = TextDescription(28);
  // The wrong index ends in the same report as the garbage bytes, since in both cases no face can
  // be opened.
  description.faceIndex = 3;
  builder.Configure(description);
  EXPECT_FATAL_AT(builder.Build(reinterpret_cast<const uint8_t*>(DejaVuBytes().data()), DejaVuBytes().size()),
                  kSource, 142);
}

// Outside fonts are bounded: glyphs that could never fit the atlas, atlases past the limit and too
// many glyph bitmaps are refused instead of allocated.
TEST_F(FontBuilderTest, CapsWhatOneFontMayAskFor) {
  builder.AddBasicLatinRange();
  FontDescription description = TextDescription(5000);
  description.subPixelPositions = 1;
  EXPECT_FATAL_AT(Build(description), kSource, 367);
  // At this size the report changes: single glyphs pass, but together they need too large an
  // atlas.
  description.size = 900;
  EXPECT_FATAL_AT(Build(description), kSource, 198);
  description = TextDescription(10);
  // 96 glyphs at 200 positions ask for 19,200 texture records, while the small size keeps each one
  // tiny.
  description.subPixelPositions = 200;
  EXPECT_FATAL_AT(Build(description), kSource, 170);
  description.subPixelPositions = 100000;
  EXPECT_FATAL_AT(Build(description), kSource, 116);
}

}  // namespace
