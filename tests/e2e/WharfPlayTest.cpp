// The wharf's journeys as a player makes them: the captain's passage from his boathouse in the east
// field, mark in the village, recall from the cellar, and the voyage home. The test puts the player
// before the boathouse, on the wharf and back on the village square between the scripted parts.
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

// Captain Rell answers at his boathouse's door: by day and with the fare he offers the passage, and
// the voyage lands the player at the wharf's west end facing along its hall, 50 gold poorer; without
// the fare the first answer is "Not today.", and at night he offers nothing: the player stays on the
// bank. One game, the clock moved on between the cases.
TEST_F(WharfPlay, TheCaptainSailsFromHisBoathouseByDayForTheFare) {
  const struct {
    const char* what;
    int hoursBefore;
    uint32_t gold;
    const char* greeting;
    const char* reply;  // to the first answer shown by day; nullptr at night, when none is shown
    bool sails;
  } cases[] = {
      {"by day without the fare", 0, 40, "Fifty gold for", "The sea will wait. It always does.", false},
      {"at night", 8, 600, "My crew sails at dawn.", nullptr, false},
      {"by day with the fare", 8, 600, "Fifty gold for", "Then we sail with the tide. Mind the rail.", true},
  };
  SStateGame& s = State();
  SPlayer& player = driver->game()->player;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // On the grass north of the door, facing it (south).
    Stand("base_s0904", 16, 17);
    Play("key E\nwait 20\nkey E\nwait 20\n");
    ASSERT_EQ(s.facing, 180);
    s.AdvanceHours(c.hoursBefore);
    player.gold = c.gold;
    OrvaneTest::TempDir folder{"orvane-captain-"};
    // Knock; by day the first answer shown; farewell.
    const std::vector<std::string> lines =
        OrvaneTest::PlayLines(*driver, folder,
                              std::string("key Space\nwait 40\nstate @STATES@\n") +
                                  (c.reply != nullptr ? "char 1\nwait 40\n" : "") +
                                  "state @STATES@\nkey Escape\nwait 30\nstate @STATES@\n",
                              "knock");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(StateField(lines[0], "code"), 2) << lines[0];
    EXPECT_NE(lines[0].find(c.greeting), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("I can pay the fare.") != std::string::npos, c.sails) << lines[0];
    if (c.reply != nullptr) EXPECT_NE(lines[1].find(c.reply), std::string::npos) << lines[1];
    EXPECT_EQ(StateField(lines[2], "code"), 1) << "the talk ended";
    EXPECT_EQ(StateField(lines[2], "mode"), c.sails ? 16 : 1) << "the voyage";
    EXPECT_EQ(StateField(lines[2], "gold"), long(c.gold) - (c.sails ? 50 : 0));
    if (!c.sails) continue;
    // Continue ends the voyage on the wharf.
    Play("key Return\nwait 30\n");
    ASSERT_NE(s.map, nullptr);
    EXPECT_EQ(s.map->name, "base_wharf");
    EXPECT_EQ(s.GetMapX(), 1);
    EXPECT_EQ(s.GetMapY(), 2);
    EXPECT_EQ(s.facing, 270) << "east, along the hall";
  }
}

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
