#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterTypes.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTest::StateField;

// A new game, the inventory opened and closed with its key and the right button, a tab switched by
// its key, the spellbook opened and closed: every screen hands back to play.
TEST(InventoryPlay, TheKeysOpenAndCloseTheInventoryAndTheSpellbook) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "inventory.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 8u);
  struct Expected {
    const char* what;
    long code;
    long mode;
  };
  // State code 1 is play, 4 the inventory; play mode 6 the open spellbook.
  const Expected expected[] = {
      {"after the welcome", 1, 1}, {"I", 4, 1},       {"I again", 1, 1}, {"right button", 4, 1},
      {"R: the sheet", 4, 1},      {"R again", 1, 1}, {"C", 1, 6},       {"Escape", 1, 1},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(StateField(lines[i], "code"), expected[i].code) << expected[i].what << ": " << lines[i];
    EXPECT_EQ(StateField(lines[i], "mode"), expected[i].mode) << expected[i].what << ": " << lines[i];
  }
  // Looking at things takes no time and leaves the player where it stood.
  for (const std::string& line : lines) {
    EXPECT_EQ(StateField(line, "minutes"), StateField(lines[0], "minutes")) << line;
    EXPECT_EQ(StateField(line, "x"), StateField(lines[0], "x")) << line;
    EXPECT_EQ(StateField(line, "y"), StateField(lines[0], "y")) << line;
  }
  SGame& game = *driver.game();
  EXPECT_EQ(game.stateGame->activeDialog, nullptr);
  EXPECT_EQ(game.stateGame->inventoryPage, 1) << "the sheet was the tab shown last";
}

// Facing the old rat in the crypt's hall: its target panel shows after the inventory, the menu, a
// quick load and a change of the screen layout as before them, without a step or a turn.
TEST(InventoryPlay, TheFacedCreaturesPanelComesBackAfterEachScreen) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  ASSERT_TRUE(OrvaneTest::StartAndPlace(driver, "base_yewcrypt", 2, 4, 1));
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "faced.play")) << run.error;
  std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  const char* after[] = {"arrived", "the inventory", "the menu", "a quick load"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(StateField(lines[i], "code"), 1) << after[i] << ": " << lines[i];
    EXPECT_NE(lines[i].find("\"name\": \"Old Grey\""), std::string::npos) << after[i] << ": " << lines[i];
  }
  // Another screen shape lays the state out anew.
  SGame& game = *driver.game();
  SStateGame& s = *game.stateGame;
  game.RelayoutStates();
  ASSERT_NE(s.target1, nullptr) << "the panel after the relayout";
  EXPECT_EQ(s.target1->type, game.monsterTypes.FindType("base_oldrat"));
}

}  // namespace
