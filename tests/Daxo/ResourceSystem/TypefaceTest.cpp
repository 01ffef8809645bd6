#include "Daxo/ResourceSystem/Typeface.h"

#include <gtest/gtest.h>

#include <string>

#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FontFixture(const std::string& name) {
  return OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("fonts/" + name));
}

Daxo::Typeface Measure(const std::string& bytes) {
  return Daxo::Typeface(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(Typeface, MeasuresTheFirstFace) {
  struct Case {
    std::string bytes;
    int32_t unitsPerEm, capHeight, xHeight, lineHeight;
  } cases[] = {
      {OrvaneTest::ReadWholeFile(kDejaVuSans), 2048, 1493, 1120, 2384},
      {FontFixture("tiny.ttf"), 1000, 700, 500, 1090},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty());
    const Daxo::Typeface typeface = Measure(c.bytes);
    EXPECT_EQ(typeface.unitsPerEm, c.unitsPerEm);
    EXPECT_EQ(typeface.capHeight, c.capHeight);
    EXPECT_EQ(typeface.xHeight, c.xHeight);
    EXPECT_EQ(typeface.lineHeight, c.lineHeight);
    ASSERT_EQ(typeface.size, c.bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(typeface.data.get()), typeface.size), c.bytes);
  }
}

TEST(Typeface, RefusesFontsItCannotMeasure) {
  EXPECT_FATAL_AT(Measure(FontFixture("no-w.ttf")), "Daxo/ResourceSystem/Typeface", 28);
  EXPECT_FATAL_AT(Measure(FontFixture("no-x.ttf")), "Daxo/ResourceSystem/Typeface", 33);
  EXPECT_FATAL_AT(Measure(""), "Daxo/ResourceSystem/Typeface", 22);
  EXPECT_FATAL_AT(Measure("not a font at all, just some text"), "Daxo/ResourceSystem/Typeface", 22);
  const std::string tiny = FontFixture("tiny.ttf");
  EXPECT_FATAL_AT(Measure(tiny.substr(0, 100)), "Daxo/ResourceSystem/Typeface", 22);
}

TEST(Typeface, GlyphMetricsAreUnscaledFontUnits) {
  const std::string bytes = OrvaneTest::ReadWholeFile(kDejaVuSans);
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()),
                               0, &face),
            0);
  FT_Set_Pixel_Sizes(face, 0, 13);  // a size on the face changes nothing
  Daxo::GlyphMetrics metrics;
  Daxo::Typeface::GetGlyphMetrics(face, FT_Get_Char_Index(face, 'W'), metrics);
  EXPECT_EQ(metrics.advance, 2025);
  EXPECT_EQ(metrics.bearingY, 1493);
  EXPECT_EQ(metrics.height, 1493);
  EXPECT_GT(metrics.width, 0);
  EXPECT_FATAL_AT(Daxo::Typeface::GetGlyphMetrics(face, 100000, metrics), "Daxo/ResourceSystem/Typeface", 69);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace
