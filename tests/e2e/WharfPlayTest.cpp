// The wharf's journeys as a player makes them: mark in the village, recall from the cellar, and the
// captain's voyage home. The test puts the player on the wharf (reached by sea in the sample) and
// back on the village square between the scripted parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"
#include "common/PngReader.h"
#include "support/Golden.h"

namespace {

namespace fs = std::filesystem;
using OrvaneTest::StateField;
using OrvaneTools::PlayDriver;
using OrvaneTools::PlayScript;

const std::string kSampleData = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";

class WharfPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kSampleData + "/pdbs/OrvaneData.pdb")) << "build the sample-data target first";
    PlayDriver::Options options;
    options.data = kSampleData;
    driver = std::make_unique<PlayDriver>(options);
    driver->Start();
    Play("newgame Joueur 2 2,5,1,8,15,14\nwait 30\n");
    SStateGame& s = State();
    ASSERT_EQ(driver->game()->currentState, static_cast<SState*>(&s));
    for (int i = 0; i < 10 && s.activeDialog == &s.messageBox; ++i) Play("key Return\nwait 10\n");
    ASSERT_EQ(s.activeDialog, nullptr);
  }
  SStateGame& State() { return *driver->game()->stateGame; }
  void Play(const std::string& text) {
    PlayScript script;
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
  void ExpectShots(OrvaneTest::PlayRun& run, std::initializer_list<const char*> shots) {
    for (const char* shot : shots) {
      const OrvaneTools::RgbaImage frame =
          OrvaneTools::PngReader::Read(run.folder / (std::string(shot) + ".png"));
      EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, std::string(shot) + "_1920x1080")) << shot;
    }
  }

  std::unique_ptr<PlayDriver> driver;
};

TEST_F(WharfPlay, MarkInTheVillageRecallFromTheCellar) {
  // The traveller's kit teaches both spells.
  Stand("base_wharf", 5, 2);
  Play("key Return\nwait 10\nkey Return\nwait 10\n");
  SPlayer& player = driver->game()->player;
  ASSERT_TRUE(player.KnowsSpell("base_spellmark"));
  Stand("base_s0804", 16, 13);

  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(*driver, "marks.play")) << run.error;
  ASSERT_FALSE(player.marks.empty());
  ASSERT_NE(player.marks[0], nullptr);
  EXPECT_EQ(player.marks[0]->mapName, "base_s0804");
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"map\": \"base_s0804\""), std::string::npos) << lines[0];
  SStateGame& s = State();
  EXPECT_EQ(s.GetMapX(), 16) << "back on the marked cell";
  EXPECT_EQ(s.GetMapY(), 13);
  EXPECT_EQ(StateField(lines[0], "mode"), 1);
  ExpectShots(run, {"marks_play_mark", "marks_play_recall"});
}

TEST_F(WharfPlay, TheCaptainSailsHome) {
  Stand("base_wharf", 7, 2);
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(*driver, "voyage.play")) << run.error;
  SStateGame& s = State();
  ASSERT_NE(s.map, nullptr);
  EXPECT_EQ(s.map->name, "base_s0804");
  EXPECT_EQ(s.GetMapX(), 10) << "the village square's entry";
  EXPECT_EQ(s.GetMapY(), 10);
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(StateField(lines[0], "mode"), 1);
  ExpectShots(run, {"voyage_play_sea", "voyage_play_home"});
}

}  // namespace
