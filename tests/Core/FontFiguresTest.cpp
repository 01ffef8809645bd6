// The sample typeface: DejaVu Sans at nine tenths of its width and its figures at four fifths of
// theirs, read back through FreeType as the font builder reads it.
#include "common/FontFigures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Typeface.h"
#include "support/TempDir.h"

namespace {

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The unscaled measures of a character's glyph, and the font's glyph count.
class OpenedFace {
 public:
  explicit OpenedFace(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType");
    if (FT_New_Memory_Face(library_, bytes_.data(), FT_Long(bytes_.size()), 0, &face_) != 0)
      throw std::runtime_error("the face does not open");
  }
  ~OpenedFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Daxo::GlyphMetrics Of(uint32_t character) const {
    Daxo::GlyphMetrics metrics;
    Daxo::Typeface::GetGlyphMetrics(face_, FT_Get_Char_Index(face_, FT_ULong(character)), metrics);
    return metrics;
  }
  long Glyphs() const { return face_->num_glyphs; }

 private:
  std::vector<uint8_t> bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

std::vector<uint8_t> DejaVuSansBytes() {
  const std::string bytes = OrvaneTest::ReadWholeFile(kDejaVuSans);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(FontFigures, TheFiguresAreFourFifthsAsWideAndAllElseStays) {
  const std::vector<uint8_t> original = DejaVuSansBytes();
  ASSERT_FALSE(original.empty());
  const OpenedFace before(original);
  const OpenedFace after(OrvaneTools::FontFigures::Narrow(original, 1.0f, 0.8f));
  EXPECT_EQ(after.Glyphs(), before.Glyphs());
  for (char figure = '0'; figure <= '9'; ++figure) {
    const Daxo::GlyphMetrics was = before.Of(figure), is = after.Of(figure);
    EXPECT_EQ(was.advance, 1303) << figure;
    // 1303 x 0.8, one width for every figure still: prices line up in columns.
    EXPECT_EQ(is.advance, 1042) << figure;
    EXPECT_NEAR(is.width, was.width * 0.8, 2.0) << figure;
    EXPECT_NEAR(is.bearingX, was.bearingX * 0.8, 1.0) << figure;
    EXPECT_EQ(is.height, was.height) << figure;
    EXPECT_EQ(is.bearingY, was.bearingY) << figure;
  }
  for (char letter : {'A', 'W', 'x', 'K', '.', '%', ' '}) {
    const Daxo::GlyphMetrics was = before.Of(letter), is = after.Of(letter);
    EXPECT_EQ(is.advance, was.advance) << letter;
    EXPECT_EQ(is.width, was.width) << letter;
    EXPECT_EQ(is.height, was.height) << letter;
    EXPECT_EQ(is.bearingX, was.bearingX) << letter;
  }
  // The typeface measures as before: the cap height sets the text size.
  const std::vector<uint8_t> narrowed = OrvaneTools::FontFigures::Narrow(original, 1.0f, 0.8f);
  const Daxo::Typeface typeface(narrowed.data(), narrowed.size());
  EXPECT_EQ(typeface.capHeight, 1493);
  EXPECT_EQ(typeface.unitsPerEm, 2048);
}

// The sample typeface: every glyph nine tenths as wide, the accented letters (made of a letter and an
// accent) as well as the plain ones, the figures four fifths; heights and the cap height kept.
TEST(FontFigures, TheSampleTypefaceIsNineTenthsAsWideAndItsFiguresFourFifths) {
  const OpenedFace before(DejaVuSansBytes());
  const std::vector<uint8_t> sample = OrvaneTools::FontFigures::SampleTypeface();
  const OpenedFace after(sample);
  EXPECT_EQ(after.Glyphs(), before.Glyphs());
  for (uint32_t character : {uint32_t('A'), uint32_t('W'), uint32_t('x'), uint32_t('g'), uint32_t(' '),
                             uint32_t(':'), 0xE9u, 0xE0u, 0xE7u, 0xEFu, 0xC9u}) {
    const Daxo::GlyphMetrics was = before.Of(character), is = after.Of(character);
    EXPECT_NEAR(is.advance, was.advance * 0.9, 0.5) << character;
    EXPECT_NEAR(is.width, was.width * 0.9, 2.0) << character;
    EXPECT_NEAR(is.bearingX, was.bearingX * 0.9, 1.0) << character;
    EXPECT_EQ(is.height, was.height) << character;
    EXPECT_EQ(is.bearingY, was.bearingY) << character;
  }
  for (char figure = '0'; figure <= '9'; ++figure)
    EXPECT_EQ(after.Of(uint32_t(figure)).advance, 1042) << figure;
  const Daxo::Typeface typeface(sample.data(), sample.size());
  EXPECT_EQ(typeface.capHeight, 1493);
  EXPECT_EQ(typeface.unitsPerEm, 2048);
}

TEST(FontFigures, WhatIsNoTrueTypeFontIsRefusedByName) {
  const std::vector<uint8_t> original = DejaVuSansBytes();
  const struct {
    std::vector<uint8_t> bytes;
    float factor;
    const char* message;
  } cases[] = {
      {{}, 0.8f, "font: a table is cut short"},
      {std::vector<uint8_t>(original.begin(), original.begin() + 20), 0.8f, "font: a table is cut short"},
      {std::vector<uint8_t>(original.begin(), original.begin() + 4096), 0.8f, "outside"},
      {{'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0}, 0.8f, "font: not a TrueType font with outlines"},
      {original, 0.0f, "font: the factors must lie in (0, 1]"},
      {original, 1.5f, "font: the factors must lie in (0, 1]"},
  };
  for (const auto& c : cases) {
    try {
      OrvaneTools::FontFigures::Narrow(c.bytes, 0.9f, c.factor);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
