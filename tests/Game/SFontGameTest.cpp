/*
 * Checks that the game's font is set up from the preferences and the display scale, and that text
 * drawn through the game ends as a DrawText call on the driver. The resources are mounted before
 * Init asks for a face.
 */
#include <gtest/gtest.h>

#include "Core/SFont.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Game/GameFixture.h"
#include "support/FatalHook.h"
#include "support/FontResources.h"

namespace {

class SFontGameTest : public OrvaneTest::GameFixture {
 protected:
  void TearDown() override {
    // The font goes first, while the game and the mounted resources still exist.
    game->font.reset();
    GameFixture::TearDown();
  }
  OrvaneTest::FontResources resources;
};

// The game's font follows the display's scale and the configured font name.
TEST_F(SFontGameTest, InitReadsTheGameAndItsDisplay) {
  resources.Mount();
  game->preferences.font = "mono";
  game->display->scale = 0.5f;
  game->font = std::make_unique<SFont>();
  game->font->Init(game.get());
  ASSERT_NE(game->font->GetEngineFont(), nullptr);
  EXPECT_FLOAT_EQ(game->font->GetEngineFont()->size, 14);
  EXPECT_NE(game->font->GetEngineFont()->fixedAdvance, 0);

  game->DrawFpsText(0.02f, 0.01f, 0.04f);
  const SFontDrawState& state = game->font->GetDrawState();
  // Each time is shown as its reciprocal, last argument first: 1 / 0.04 = 25, 1 / 0.01 = 100, 1 /
  // 0.02 = 50.
  EXPECT_EQ(*state.text, "25.0  100.0  50.0");
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.y, 10);
  EXPECT_EQ(state.gradient[0], 0xff80ffffu);

  // The line reaches the driver in window pixels, its colour as four fractions.
  const auto* text = driver->LastCall("DrawText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "25.0  100.0  50.0");
  EXPECT_EQ(text->pointers[0], &game->font->GetFace());
  // Position 10 times scale 0.5 gives 5, and 0xff80ffff starts with red 0x80 = 128.
  const std::vector<double> expected = {5, 5, 128 / 255.0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0.625};
  ASSERT_EQ(text->numbers.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(text->numbers[i], expected[i], 1e-5) << i;
}

TEST_F(SFontGameTest, DrawingTextWithoutAnEngineFontIsFatal) {
  SFontDrawState state;
  EXPECT_FATAL_AT(game->display->DrawTextRecord(state), "Display/DisplayDraw2D", 413);
  game->font = std::make_unique<SFont>();
  // An SFont without Init has no engine font either.
  EXPECT_FATAL_AT(game->display->DrawTextRecord(state), "Display/DisplayDraw2D", 413);
}

}  // namespace
