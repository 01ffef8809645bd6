// The wharf's journeys as a player makes them: mark in the village, recall from the cellar, and the
// captain's voyage home. The test puts the player on the wharf (reached by sea in the sample) and
// back on the village square between the scripted parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "NewGameOnFoot.h"
#include "PlayStates.h"
#include "States/SStateGame.h"

namespace {

using OrvaneTest::StateField;

class WharfPlay : public OrvaneTest::NewGameOnFoot {};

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
