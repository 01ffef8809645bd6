#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Controls/SState.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;
using OrvaneTools::PlayScript;

const std::string kSampleData = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";
const std::string kScripts = std::string(ORVANE_SOURCE_DIR) + "/tests/e2e/play";

// Through the front end into play: the new character has the creation's defaults and its six chosen
// skills as its major skills.
TEST(NewGamePlay, TheFrontEndMakesTheDefaultCharacter) {
  ASSERT_TRUE(fs::exists(kSampleData + "/pdbs/OrvaneData.pdb")) << "build the sample-data target first";
  PlayScript script;
  std::string error;
  const std::string name = kScripts + "/new_game.play";
  ASSERT_TRUE(script.Parse(OrvaneTest::ReadWholeFile(name), name, &error)) << error;
  PlayDriver::Options options;
  options.data = kSampleData;
  PlayDriver driver(options);
  driver.Start();
  ASSERT_TRUE(driver.Run(script, &error)) << error;
  SGame& game = *driver.game();
  ASSERT_EQ(game.currentState, static_cast<SState*>(game.stateGame.get())) << "playing";
  EXPECT_EQ(game.player.name, "Joueur");
  EXPECT_EQ(game.player.portrait, "bres_head00_raceetherim");
  EXPECT_GT(game.player.health, 0);
  for (int skill = 1; skill <= 20; ++skill) {
    const bool major = skill == 2 || skill == 5 || skill == 1 || skill == 8 || skill == 15 || skill == 14;
    EXPECT_EQ(game.player.IsMajorSkill(skill), major) << skill;
  }
}

}  // namespace
