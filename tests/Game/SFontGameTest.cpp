#include <gtest/gtest.h>

#include "Core/CallTrace.h"
#include "Core/SFont.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Game/GameFixture.h"
#include "support/FontResources.h"

namespace {

class SFontGameTest : public OrvaneTest::GameFixture {
 protected:
  void TearDown() override {
    delete game->font;
    game->font = nullptr;
    GameFixture::TearDown();
  }
  OrvaneTest::FontResources resources;
};

// The game's font follows the display's scale and the configured font name.
TEST_F(SFontGameTest, InitReadsTheGameAndItsDisplay) {
  resources.Mount();
  game->preferences.font = "mono";
  game->display->scale = 0.5f;
  game->font = new SFont;
  game->font->Init(game.get());
  ASSERT_NE(game->font->GetEngineFont(), nullptr);
  EXPECT_FLOAT_EQ(game->font->GetEngineFont()->size, 14);
  EXPECT_NE(game->font->GetEngineFont()->fixedAdvance, 0);

  CallTrace::Clear();
  game->DrawFpsText(0.02f, 0.01f, 0.04f);
  EXPECT_EQ(CallTrace::Entries(),
            (std::vector<std::string>{"SGame::DrawStatisticsText", "Display::DrawTextRecord"}));
  const SFontDrawState& state = game->font->GetDrawState();
  EXPECT_EQ(*state.text, "25.0  100.0  50.0");
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.y, 10);
  EXPECT_EQ(state.gradient[0], 0xff80ffffu);
}

}  // namespace
