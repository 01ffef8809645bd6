/*
 * Plays the sample game from the main menu through the introduction, character creation, a save
 * and the death screen, and compares a captured frame of each stage with a stored picture. The
 * test is one long sequence in which each screen is reached from the one before, so the steps
 * cannot be reordered. Keys go through the driver's input, while menu rows are activated directly
 * on the menu state. The screen width is the test parameter and becomes part of each picture's
 * name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Controls/SState.h"
#include "Game/SGame.h"
#include "States/SStateDeath.h"
#include "States/SStateGame.h"
#include "States/SStateGenerate.h"
#include "States/SStateLoadSave.h"
#include "States/SStateMain.h"
#include "common/PlayDriver.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace OrvaneTest {
namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;

// The front end's screens on the sample data at both desktop shapes: the first intro page, character
// creation, the save screen with a used and an empty slot, and the death screen.
class FrontEndGoldenTest : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
        << "build the sample-data target first";
  }

  void Press(const char* key) {
    driver->Input().Key(key, true);
    driver->Input().Key(key, false);
    ASSERT_TRUE(driver->RunFrames(1));
  }

  // Calling the menu directly only returns the code of the state to go to, so the switch has to be
  // made here. A code of 0 means that the menu stays.
  void Activate(int32_t value) {
    SStateMain& menu = *driver->game()->stateMain;
    menu.menuList.SelectByValue(value);
    menu.menuList.activated = 1;
    const int32_t code = menu.OnCommand(SStateMain::kMenuId);
    if (code != 0) driver->game()->SwitchState(code);
  }

  // The width completes the name, as in "intro_page_1920x1080", so each shape has its own picture.
  bool Matches(const char* screen) {
    const std::string name = std::string(screen) + "_" + std::to_string(GetParam()) + "x1080";
    return MatchesGoldenFrame(driver->Capture(), name);
  }

  // Owns the game, so references to its states are good only as long as this driver lives.
  std::unique_ptr<PlayDriver> driver;
};

TEST_P(FrontEndGoldenTest, TheScreensOfANewGame) {
  driver = OrvaneTest::StartSampleGame(GetParam(), 1080);
  ASSERT_TRUE(driver->RunFrames(1));
  SGame& game = *driver->game();

  Press("Return");
  ASSERT_TRUE(driver->RunFrames(90));  // the text has risen into view
  EXPECT_TRUE(Matches("intro_page"));
  // Two presses because the sample introduction has two pages; the second one leads to creation.
  Press("Space");
  Press("Space");
  ASSERT_EQ(game.currentState, static_cast<SState*>(game.stateGenerate.get()));
  EXPECT_TRUE(Matches("character_creation"));

  Press("Return");
  ASSERT_EQ(game.currentState, static_cast<SState*>(game.stateGame.get()));
  // The menu offers saving only over a running game, so the flags are set by hand before it is
  // opened.
  game.stateGame->gameRunning = 1;
  game.stateGame->suspended = 1;
  game.SwitchState(SGame::kStateMain);
  Activate(SStateMain::kSaveGame);
  SStateLoadSave& screen = *game.stateLoadSave;
  screen.OnCommand(SStateLoadSave::kOk);
  Press("Return");  // the saved notice
  // The first save filled slot 1. Opening the screen again and choosing row 1, the second slot,
  // shows a used and an empty slot in one picture.
  Activate(SStateMain::kSaveGame);
  screen.SelectRow(1);
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_TRUE(Matches("save_screen"));

  screen.OnCommand(SStateLoadSave::kExit);
  // The result of the exit command is dropped above, so the way back is requested here explicitly.
  game.SwitchState(SGameContext::kStateBack);
  game.SwitchState(SGame::kStateDeath);
  ASSERT_TRUE(driver->RunFrames(2));
  EXPECT_TRUE(Matches("death_screen"));
}

INSTANTIATE_TEST_SUITE_P(DesktopShapes, FrontEndGoldenTest, ::testing::Values(1920, 1728));

}  // namespace
}  // namespace OrvaneTest
