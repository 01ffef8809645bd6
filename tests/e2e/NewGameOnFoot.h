#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace OrvaneTest {

// A new game on the sample data with its greeting boxes closed, standing in the exploration state:
// the runs that the test moves to places no road reaches yet.
class NewGameOnFoot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SampleDataIsBuilt()) << "build the sample-data target first";
    driver = StartSampleGame();
    Play("newgame Joueur 2 2,5,1,8,15,14\nwait 30\n");
    SStateGame& s = State();
    ASSERT_EQ(driver->game()->currentState, static_cast<SState*>(&s));
    for (int i = 0; i < 10 && s.activeDialog == &s.messageBox; ++i) Play("key Return\nwait 10\n");
    ASSERT_EQ(s.activeDialog, nullptr);
  }
  SStateGame& State() { return *driver->game()->stateGame; }
  void Play(const std::string& text) {
    OrvaneTools::PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "inline", &error)) << error;
    ASSERT_TRUE(driver->Run(script, &error)) << error;
  }
  // Puts the player on a map cell facing north, as a step there would leave them.
  void Stand(const char* mapName, int32_t x, int32_t y) {
    SGame& game = *driver->game();
    SStateGame& s = State();
    SDungeonMap* target = game.currentWorld->FindMap(mapName);
    ASSERT_NE(target, nullptr) << mapName;
    if (s.map != target) s.MoveToMapPosition(game.currentWorld, target, s.cellX, s.cellY, 0, 0);
    s.MoveToPosition(x, y);
    s.facing = 0;
    s.viewRefreshRequest = true;
    Play("wait 5\n");
  }
  // Each shot the run wrote matches its golden frame at 1920 x 1080.
  static void ExpectShots(PlayRun& run, std::initializer_list<const char*> shots) {
    for (const char* shot : shots) {
      const OrvaneTools::RgbaImage frame =
          OrvaneTools::PngReader::Read(run.folder / (std::string(shot) + ".png"));
      EXPECT_TRUE(MatchesGoldenFrame(frame, std::string(shot) + "_1920x1080")) << shot;
    }
  }

  std::unique_ptr<OrvaneTools::PlayDriver> driver;
};

}  // namespace OrvaneTest
