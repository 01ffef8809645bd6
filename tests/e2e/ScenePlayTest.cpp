// A world script's cut-scene in the running game: the tale stone in the south meadow plays the
// credits over the suspended exploration, and the meadow comes back after the last page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Objects/SScenes.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "States/SStateScene.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/SampleGame.h"

namespace {

TEST(ScenePlay, TheTaleStonePlaysTheCredits) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  // South of the stone, facing it.
  ASSERT_TRUE(OrvaneTest::StartAndPlace(driver, "base_s0805", 14, 19, 0));
  SGame& game = *driver.game();
  SStateGame& s = *game.stateGame;
  SDungeonMap* meadow = game.currentWorld->FindMap("base_s0805");

  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "talestone.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(OrvaneTest::StateField(lines[0], "code"), 11) << "the scene: " << lines[0];
  EXPECT_EQ(OrvaneTest::StateField(lines[1], "code"), 1) << "back in the meadow: " << lines[1];
  EXPECT_EQ(game.stateScene->scene, game.scenes.Find("bres_credits"));
  EXPECT_EQ(s.map, meadow);
}

}  // namespace
