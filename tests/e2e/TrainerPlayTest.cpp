// The village trainer as a player finds him: from where a new game begins, round the cottage to its
// back door, a knock, his training line and one level bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "NewGameOnFoot.h"
#include "PlayStates.h"
#include "States/SStateGame.h"

namespace {

using OrvaneTest::StateField;

class TrainerPlay : public OrvaneTest::NewGameOnFoot {};

TEST_F(TrainerPlay, OneLevelOfRepairBoughtAtTheCottagesBackDoor) {
  SGame& game = *driver->game();
  SPlayer& player = game.player;
  SStateGame& s = State();
  ASSERT_EQ(s.GetMapX(), 16) << "where new games begin";
  ASSERT_EQ(s.GetMapY(), 13);
  // Repair (14) is what he teaches, up to 40; it is one of the creation's major skills here.
  constexpr int kRepair = 14;
  ASSERT_EQ(player.skills[kRepair], 18);
  const uint32_t goldBefore = player.gold;
  ASSERT_GE(goldBefore, 180u);

  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(*driver, "trainer.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 5u);
  // Round the cottage: (15, 15) facing north, window cells 14 on.
  EXPECT_EQ(StateField(lines[1], "code"), 1) << lines[1];
  EXPECT_EQ(StateField(lines[1], "x"), 15 + 14) << lines[1];
  EXPECT_EQ(StateField(lines[1], "y"), 15 + 14) << lines[1];
  EXPECT_EQ(StateField(lines[1], "facing"), 0) << lines[1];
  // The knock opens his conversation; the training keeps it.
  EXPECT_EQ(StateField(lines[2], "code"), 2) << lines[2];
  EXPECT_EQ(StateField(lines[3], "code"), 2) << lines[3];
  EXPECT_EQ(StateField(lines[2], "gold"), long(goldBefore)) << "nothing paid for the knock";
  // One level, paid at most the table's base price for it and at least a quarter of that.
  EXPECT_EQ(player.skills[kRepair], 19);
  // Level 18 to 19: the table's base is 100 + 8 x (200 - 100) / 10 = 180; bargaining may lower it
  // to a quarter (45) at most.
  const long base = 180;
  const long paid = long(goldBefore) - StateField(lines[3], "gold");
  EXPECT_LE(paid, base);
  EXPECT_GE(paid, base / 4);
  EXPECT_EQ(player.gold, uint32_t(StateField(lines[3], "gold")));
  // Goodbye: back before the door, on the village square's map.
  EXPECT_EQ(StateField(lines[4], "code"), 1) << lines[4];
  EXPECT_NE(lines[4].find("\"map\": \"base_s0804\""), std::string::npos) << lines[4];
  ExpectShots(run, {"trainer_offer", "trainer_trained"});
}

}  // namespace
