/*
 * Checks that the game's font draws ten ASCII signs as accented letters and special spaces, and
 * the other printable bytes as themselves. The fixture builds two fonts from one face: one with
 * the game's description, one with its glyph sources cleared and the letters at their real code
 * points. Glyphs are flattened to lists of integers and compared between the two; the last test
 * installs both in SFont objects and compares widths and line breaks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "support/TempDir.h"

namespace {

using Daxo::Font;

// The file is read at the first call and kept for all later builds; SetUp stops if it came out
// empty.
const std::string& DejaVuBytes() {
  static const std::string bytes =
      OrvaneTest::ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return bytes;
}

// Callers add their code point ranges to the builder before this configures and builds.
std::unique_ptr<Font> BuildFrom(Daxo::FontBuilder& builder, const Daxo::FontDescription& description) {
  builder.Configure(description);
  return builder.Build(reinterpret_cast<const uint8_t*>(DejaVuBytes().data()), DejaVuBytes().size());
}

// The stored signs of the game's texts and the letters and spaces they stand for.
const struct {
  // Cast to uint8_t before use as a code point, since char may be signed. The drawn side needs
  // more than a byte for 0x202F and 0x2009.
  char stored;
  uint32_t drawn;
} kSigns[] = {
    {'$', 0xE9}, {'#', 0xE0}, {'*', 0xE8}, {'<', 0xEA},   {'=', 0xEE},
    {'@', 0xE7}, {'_', 0xFB}, {'{', 0xEF}, {'}', 0x202F}, {'^', 0x2009},
};

class SFontCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(DejaVuBytes().empty());
    // Basic Latin is enough here because the signs are ASCII; their letters come in through the
    // description's glyph sources.
    gameBuilder.AddBasicLatinRange();
    game = BuildFrom(gameBuilder, SFont::MakeDescription("fonts/orvane"));
    // The same face and settings, without a code page, with the letters at their own code points.
    plainBuilder.AddBasicLatinRange();
    // This range covers the eight letters of the table; the two spaces lie outside it and get
    // ranges of their own.
    plainBuilder.AddRange(0xE0, 0xFF);
    plainBuilder.AddRange(0x2009, 0x2009);
    plainBuilder.AddRange(0x202F, 0x202F);
    Daxo::FontDescription description = SFont::MakeDescription("fonts/orvane");
    // Without sources the signs draw as themselves, which gives the tests something to tell the
    // mapping from.
    description.glyphSources.clear();
    plain = BuildFrom(plainBuilder, description);
  }

  // A glyph as drawn: its metrics, and at every sub-pixel position its placement and coverage.
  static std::vector<int32_t> Drawn(const Font& font, uint32_t codePoint) {
    const Daxo::GlyphMetrics& metrics = font.GetGlyph(codePoint);
    std::vector<int32_t> out = {metrics.advance, metrics.bearingX, metrics.bearingY, metrics.width,
                                metrics.height};
    // The index comes from the address, so GetGlyph has to return a reference into font.glyphs,
    // not to a copy.
    const size_t glyph = static_cast<size_t>(&metrics - font.glyphs.data());
    // Keeps the font's first entry from matching a different glyph that happens to look the same.
    out.push_back(static_cast<int32_t>(glyph == 0));
    const Daxo::Image& atlas = *font.atlas;
    for (int32_t k = 0; k < font.subPixelPositions; ++k) {
      // Each glyph has its sub-pixel variants side by side: with 4 positions, variant 2 of glyph 5
      // is entry 22.
      const Daxo::GlyphTexture& texture = font.glyphTextures[glyph * font.subPixelPositions + k];
      out.insert(out.end(), {texture.offsetX, texture.offsetY, texture.width, texture.height});
      // Texture edges are fractions of the atlas size. Rounding restores the pixel, where cutting
      // off 36.9999 would give 36 instead of 37. The atlas position stays out of the result, as
      // the two fonts may place a glyph differently.
      const int32_t x0 = static_cast<int32_t>(std::lround(texture.left * atlas.width));
      const int32_t y0 = static_cast<int32_t>(std::lround(texture.top * atlas.height));
      for (int32_t y = 0; y < texture.height; ++y)
        for (int32_t x = 0; x < texture.width; ++x)
          out.push_back(atlas.pixels[static_cast<size_t>(y0 + y) * atlas.width + x0 + x]);
    }
    return out;
  }

  // The fonts are declared after the builders and so are destroyed before them.
  Daxo::FontBuilder gameBuilder, plainBuilder;
  std::unique_ptr<Font> game, plain;
};

TEST_F(SFontCodePageTest, StoredSignsDrawAsTheLettersTheyStandFor) {
  for (const auto& sign : kSigns) {
    SCOPED_TRACE(sign.stored);
    EXPECT_EQ(Drawn(*game, static_cast<uint8_t>(sign.stored)), Drawn(*plain, sign.drawn));
    // Guards against a mapping that does nothing: the sign must no longer look like itself.
    EXPECT_NE(Drawn(*game, static_cast<uint8_t>(sign.stored)),
              Drawn(*plain, static_cast<uint8_t>(sign.stored)));
  }
  // The table in the font is this one, no more.
  ASSERT_EQ(SFont::kCodePageSize, static_cast<int>(std::size(kSigns)));
}

TEST_F(SFontCodePageTest, EveryOtherByteDrawsAsItself) {
  std::set<uint8_t> signs;
  for (const auto& sign : kSigns) signs.insert(static_cast<uint8_t>(sign.stored));
  // Of these 95 printable bytes, the ten signs are skipped and 85 compared.
  for (uint32_t byte = 32; byte <= 126; ++byte) {
    if (signs.count(static_cast<uint8_t>(byte))) continue;
    SCOPED_TRACE(byte);
    EXPECT_EQ(Drawn(*game, byte), Drawn(*plain, byte));
  }
}

// Measuring and wrapping need a host but no drawing, so drawing is ignored and the scale stays at
// 1.
class NoDisplay : public SFontHost {
 public:
  float GetScale() const override { return 1.0f; }
  std::string GetFontName() const override { return "orvane"; }
  void DrawTextRecord(const SFontDrawState&) override {}
};

// Texts keep their stored bytes: a stored text measures as the accented text and wraps as it.
TEST_F(SFontCodePageTest, StoredTextsMeasureAsTheTextShown) {
  NoDisplay host;
  Daxo::Image pictures[SFont::kPictureCount];
  Daxo::Image* const pointers[SFont::kPictureCount] = {&pictures[0], &pictures[1], &pictures[2],
                                                       &pictures[3]};
  SFont stored, shown;
  stored.Bind(&host, nullptr);
  // The fixture keeps ownership of the font; SFont gets only a bare pointer.
  stored.InstallFont(game.get(), pointers);
  shown.Bind(&host, nullptr);
  shown.InstallFont(plain.get(), pointers);

  const std::string storedText =
      "Vous connaissez d$j# ce sort, il co_te peu: re@u, h$ro{que, fen<tre, ab=m$e";
  // Each sign becomes one byte, not a UTF-8 sequence, so both texts have the same length and their
  // breaks can be compared by position. Letters lie above the ASCII signs, so a replaced byte is
  // not replaced again.
  std::string shownText = storedText;
  for (char& c : shownText)
    for (const auto& sign : kSigns)
      if (c == sign.stored && sign.drawn < 256) c = static_cast<char>(sign.drawn);
  ASSERT_EQ(shownText.find_first_of("$#_@{<="), std::string::npos);

  EXPECT_EQ(stored.GetTextWidth(storedText.c_str()), shown.GetTextWidth(shownText.c_str()));
  EXPECT_EQ(stored.GetAdvanceWidth(storedText.c_str()), shown.GetAdvanceWidth(shownText.c_str()));
  for (int32_t width : {120, 200, 333}) {
    SCOPED_TRACE(width);
    std::string storedLines, shownLines;
    stored.WrapText(storedText.c_str(), width, storedLines);
    shown.WrapText(shownText.c_str(), width, shownLines);
    // Requires at least two breaks, so that the comparison covers real wrapping at each width.
    EXPECT_GT(std::count(storedLines.begin(), storedLines.end(), '\r'), 1);
    // Wrapped lines still hold the stored signs and are translated only now. The wide spaces do
    // not occur in this text, so each letter fits a char.
    for (char& c : storedLines)
      for (const auto& sign : kSigns)
        if (c == sign.stored) c = static_cast<char>(sign.drawn);
    EXPECT_EQ(storedLines, shownLines);
  }
}

}  // namespace
