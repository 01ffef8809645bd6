/*
 * Checks how SFont picks, builds and reuses engine fonts when they come from files on disk. A test
 * host supplies the font name and scale. Attach or LoadFont reads them, asks the resource system
 * and the font builder for a matching font, and installs it with its picture glyphs. The fixture
 * mounts a temporary resource folder, and a test that needs a file gone deletes it before
 * mounting. The builder is a shared instance, so tests compare its counts or pointers with values
 * taken earlier in the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Daxo/ResourceSystem/FontBuilder.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "support/FatalHook.h"
#include "support/FontResources.h"
#include "support/TempDir.h"

namespace {

class Host : public SFontHost {
 public:
  float GetScale() const override { return scale; }
  std::string GetFontName() const override { return fontName; }
  void DrawTextRecord(const SFontDrawState&) override {}
  float scale = 1.0f;
  std::string fontName = "orvane";
};

class SFontLoadTest : public ::testing::Test {
 protected:
  void Mount() { resources.Mount(); }

  OrvaneTest::FontResources resources;
  // Refers into resources, which is therefore declared first.
  OrvaneTest::TempDir& dir = resources.dir;
  Host host;
};

TEST_F(SFontLoadTest, LoadsTheConfiguredFontOrTheFallback) {
  Mount();
  SFont font;
  host.fontName = "mono";
  font.Attach(&host, nullptr);
  ASSERT_NE(font.GetEngineFont(), nullptr);
  EXPECT_NE(font.GetEngineFont()->fixedAdvance, 0);
  EXPECT_EQ(font.GetEngineFont()->subPixelPositions, 8);
  EXPECT_FALSE(font.GetEngineFont()->metricsInPixels);

  // The host's new name has no effect until LoadFont reads it. A fixedAdvance of 0 tells the
  // fallback from the "mono" font installed above.
  host.fontName = "absent";
  font.LoadFont();
  EXPECT_EQ(font.GetEngineFont()->fixedAdvance, 0);
  EXPECT_FLOAT_EQ(font.GetEngineFont()->size, 28);
  const SPictureGlyph* gold = font.GetFace().FindPicture(9);
  ASSERT_NE(gold, nullptr);
  // Picture sizes are thousandths of the em, cut to whole font units: 1761.28 becomes 1761.
  EXPECT_EQ(gold->advance, 2048 * 860 / 1000);
  EXPECT_EQ(gold->picture, Daxo::ResourceSystem::Instance().Load<Daxo::Image>("fonts/images/gold"));
  EXPECT_EQ(gold->picture->width, 4);

  // DejaVu Sans at a cap height of 28 pixels: ascender 1901, descender -483 of 2048 units per em.
  const float perUnit = font.GetEngineFont()->emSize / 2048.0f;
  // Ascent rounds up and descent rounds down, so both move away from the baseline and the line box
  // covers the scaled font extent.
  EXPECT_EQ(font.GetAscent(), static_cast<int32_t>(std::ceil(1901 * perUnit)));
  EXPECT_EQ(font.GetDescent(), static_cast<int32_t>(std::floor(-483 * perUnit)));
  // Five percent of the text height in integer arithmetic, at least 1: a height of 45 would give
  // 2.
  EXPECT_EQ(font.GetOutlineSize(), std::max(1, font.GetTextHeight() * 5 / 100));
}

TEST_F(SFontLoadTest, ReloadingAtAnotherScaleBuildsAnotherFont) {
  Mount();
  SFont font;
  font.Attach(&host, nullptr);
  const Daxo::Font* atOne = font.GetEngineFont();
  const int32_t ascent = font.GetAscent();
  const int32_t width = font.GetTextWidth("Orvane");

  host.scale = 2.0f;
  font.LoadFont();
  const Daxo::Font* atTwo = font.GetEngineFont();
  EXPECT_NE(atTwo, atOne);
  EXPECT_FLOAT_EQ(atTwo->size, 56);
  // Logical measures stay close: the font is twice as large in pixels.
  EXPECT_NEAR(font.GetAscent(), ascent, 1);
  EXPECT_NEAR(font.GetTextWidth("Orvane"), width, 1);

  host.scale = 1.0f;
  font.LoadFont();
  // Going back to scale 1 must return the very font built first, so loading at scale 2 may not
  // discard it.
  EXPECT_EQ(font.GetEngineFont(), atOne);
}

TEST_F(SFontLoadTest, TheCacheBuildsOncePerDescriptionAndScale) {
  Mount();
  Daxo::FontBuilder& builder = Daxo::FontBuilder::Instance();
  Daxo::FontDescription description;
  description.name = "fonts/mono";
  description.size = 11;
  description.miterLimit = 10;
  // The shared builder may already hold fonts from earlier tests, so only the growth from this
  // count is checked.
  const size_t before = builder.CachedFontCount();
  Daxo::Font* first = builder.GetFont(1.0f, description);
  EXPECT_EQ(builder.CachedFontCount(), before + 1);
  EXPECT_EQ(builder.GetFont(1.0f, description), first);
  EXPECT_EQ(builder.CachedFontCount(), before + 1);
  Daxo::Font* larger = builder.GetFont(1.5f, description);
  EXPECT_NE(larger, first);
  // The built size is the described size times the scale: 11 x 1.5 = 16.5.
  EXPECT_FLOAT_EQ(larger->size, 16.5f);
  EXPECT_EQ(builder.CachedFontCount(), before + 2);
  // Stroke settings belong to the cache key too: same name, size and scale, yet a third entry.
  description.strokeType = 1;
  description.strokeWidth = 1;
  Daxo::Font* stroked = builder.GetFont(1.0f, description);
  EXPECT_NE(stroked, first);
  ASSERT_NE(stroked->outline, nullptr);
  EXPECT_EQ(builder.CachedFontCount(), before + 3);

  description.name = "fonts/absent";
  EXPECT_FATAL_DETAIL(builder.GetFont(1.0f, description),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
                      "Failed to load \"fonts/absent\"");
}

TEST_F(SFontLoadTest, WithoutAnyFontTheFallbackIsReported) {
  // The host asks for "orvane", which is also the fallback, so removing this one file leaves
  // nothing to load.
  std::filesystem::remove(dir / "fonts/orvane.ttf");
  Mount();
  SFont font;
  EXPECT_FATAL_DETAIL(font.Attach(&host, nullptr), OrvaneTest::FatalHead("Core/SFont", 422),
                      "Font fonts/orvane is missing");
}

TEST_F(SFontLoadTest, AMissingPictureIsReported) {
  std::filesystem::remove(dir / "fonts/images/wand.bmp");
  Mount();
  SFont font;
  EXPECT_FATAL_DETAIL(font.Attach(&host, nullptr),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41),
                      "Failed to load \"fonts/images/wand\"");
}

}  // namespace
