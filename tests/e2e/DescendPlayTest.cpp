#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Controls/SState.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "PlayScripts.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;
using OrvaneTools::PlayScript;

// Where the player stands: map, map cell and facing code.
struct Place {
  std::string map;
  int32_t x, y, facing;
};

Place PlaceOf(SGame& game) {
  const SStateGame& s = *game.stateGame;
  return {s.map != nullptr ? s.map->name : "", s.GetMapX(), s.GetMapY(), s.facing / 90};
}

// The new game starts in the village; its stairs go down to base_d1 after their question, and the
// stairs up there come back beside them. The script is played in two halves: the first ends with
// the wait after the first Yes.
TEST(DescendPlay, DownTheVillageStairsAndBackUp) {
  ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
      << "build the sample-data target first";
  PlayScript script;
  std::string error;
  const std::string name = OrvaneTest::PlayScriptsFolder() + "/descend.play";
  ASSERT_TRUE(script.Parse(OrvaneTest::ReadWholeFile(name), name, &error)) << error;
  const auto down = std::find_if(script.steps.begin(), script.steps.end(), [](const PlayScript::Step& step) {
    return step.kind == PlayScript::Step::Kind::kWait && step.count == 60;
  });
  ASSERT_NE(down, script.steps.end());
  PlayScript first, second;
  first.steps.assign(script.steps.begin(), down + 1);
  second.steps.assign(down + 1, script.steps.end());

  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  ASSERT_TRUE(driver.Run(first, &error)) << error;
  SGame& game = *driver.game();
  ASSERT_EQ(game.currentState, static_cast<SState*>(game.stateGame.get())) << "playing";
  Place place = PlaceOf(game);
  EXPECT_EQ(place.map, "base_d1");
  EXPECT_EQ(place.x, 19);
  EXPECT_EQ(place.y, 8);
  EXPECT_EQ(place.facing, 0) << "facing the den's door";
  EXPECT_EQ(game.stateGame->gameMinutes, 15u * 60 + 1) << "one step; the bump into the stairs is free";

  ASSERT_TRUE(driver.Run(second, &error)) << error;
  place = PlaceOf(game);
  EXPECT_EQ(place.map, "base_s0804");
  EXPECT_EQ(place.x, 16);
  EXPECT_EQ(place.y, 12);
  EXPECT_EQ(place.facing, 2) << "still facing south, as up the stairs";
  EXPECT_FALSE(game.stateGame->IsBusy());
}

// Whichever way the player goes down a flight of stairs, the foot of it faces the way on: under the
// village the corridor to the den's door, under the yew the corridor to the hall's door.
TEST(DescendPlay, TheFootOfTheStairsFacesTheWayOnWhicheverWayThePlayerWentDown) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  {
    SCOPED_TRACE("the village stairs, entered from the east");
    const auto started = OrvaneTest::StartSampleGame();
    OrvaneTest::PlayRun run;
    ASSERT_TRUE(run.Run(*started, "descend_side.play")) << run.error;
    const std::vector<std::string> lines = run.Lines("states.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(OrvaneTest::StateField(lines[0], "facing"), 90) << "facing west into the stairs: " << lines[0];
    EXPECT_NE(lines[1].find("\"map\": \"base_d1\""), std::string::npos) << lines[1];
    EXPECT_EQ(OrvaneTest::StateField(lines[1], "x"), 19);
    EXPECT_EQ(OrvaneTest::StateField(lines[1], "y"), 8);
    EXPECT_EQ(OrvaneTest::StateField(lines[1], "facing"), 0) << "facing north, to the den's door";
  }
  {
    SCOPED_TRACE("the yew stairs, entered from the east");
    const auto started = OrvaneTest::StartSampleGame();
    ASSERT_TRUE(OrvaneTest::StartAndPlace(*started, "base_s0805", 17, 16, 1));
    OrvaneTest::TempDir out{"orvane-descend-"};
    const std::vector<std::string> lines = OrvaneTest::PlayLines(
        *started, out, "key W\nwait 20\nstate @STATES@\nkey Return\nwait 60\nstate @STATES@\n", "yew");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(OrvaneTest::StateField(lines[0], "facing"), 90) << "facing west into the stairs: " << lines[0];
    EXPECT_NE(lines[1].find("\"map\": \"base_yewcrypt\""), std::string::npos) << lines[1];
    EXPECT_EQ(OrvaneTest::StateField(lines[1], "x"), 4);
    EXPECT_EQ(OrvaneTest::StateField(lines[1], "y"), 10);
    EXPECT_EQ(OrvaneTest::StateField(lines[1], "facing"), 0) << "facing north, up the corridor";
  }
}

}  // namespace
