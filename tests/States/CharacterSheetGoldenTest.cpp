/*
 * Draws the character sheet's main and skills pages in a real sample game at two screen sizes and
 * compares each captured frame with a stored golden picture. Begin starts a new game, gives the
 * player fixed points and raises, and installs the sheet as the current state; Show then picks a
 * sub-page and redraws it. Raises go through the sheet's own commands before each capture, so the
 * pictures include the pending state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "States/SStateInventory.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

class CharacterSheetScreenTest : public SampleGameTest {
 protected:
  SStateInventory& Sheet() { return *game().stateInventory; }
  void Begin(int32_t width, int32_t height) {
    StartGame(width, height);
    SGame& g = game();
    ASSERT_TRUE(g.saveManager.StartNewGame());
    SPlayer& p = g.player;
    p.name = "Ayla";
    p.attributePoints = 3;
    p.skillPoints = 6;
    // Attributes and skills are numbered from 1, so slot 0 stays unused in both loops.
    for (int a = 1; a <= 5; ++a) p.attributeRaisesLeft[a] = 2;
    for (int s = 1; s <= 20; ++s) p.skillRaisesLeft[s] = 2;
    SStateInventory& sheet = Sheet();
    sheet.Open(true, nullptr, nullptr, nullptr);
    // The page lies on the plain screen until the common background and tab bar are laid.
    sheet.x = 0;
    sheet.y = 0;
    sheet.width = width;
    sheet.height = height;
    sheet.mode = SStateInventory::kModeCharacter;
    g.currentState = &sheet;
  }
  void Show(int32_t subPage) {
    Sheet().characterSubPage = subPage;
    Sheet().RefreshPage();
    ASSERT_TRUE(driver->RunFrames(2));
  }
};

// The main page after a raise (undo offered), and the skills page with raises pending (Cancel shown).
TEST_F(CharacterSheetScreenTest, MainAndSkillsPages) {
  const struct {
    int32_t width, height;
    const char* suffix;
  } screens[] = {{1920, 1080, "1920x1080"}, {1728, 1080, "1728x1080"}};
  for (const auto& s : screens) {
    Begin(s.width, s.height);
    Show(0);
    Sheet().OnCommand(373);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("character_main_") + s.suffix));
    Show(1);
    Sheet().OnCommand(454);
    Sheet().OnCommand(460);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), std::string("character_skills_") + s.suffix));
    // Begin set this pointer by hand, so it is cleared before the next size starts a game or the
    // test ends.
    game().currentState = nullptr;
  }
}

}  // namespace
}  // namespace OrvaneTest
