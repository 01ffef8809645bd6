// The wharf's journeys as a player makes them: the captain's passage from his boathouse in the east
// field, mark in the village, recall from the cellar, and the voyage home. The test puts the player
// before the boathouse, on the wharf and back on the village square between the scripted parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "NewGameOnFoot.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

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
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(StateField(lines[0], "mode"), 16) << "at sea";
  // The voyage takes an hour of the clock, and its text says no more.
  EXPECT_NE(lines[0].find("An hour on the swell brings you home to the vale."), std::string::npos)
      << lines[0];
  EXPECT_EQ(StateField(lines[1], "mode"), 1);
  ExpectShots(run, {"voyage_play_sea", "voyage_play_home"});
}

// Quitting while the voyage's picture is up, then Continue from the menu: the party is where the
// voyage ends, the fare paid once and the hour passed once; the captain's paid passage and the free
// voyage home alike.
TEST(WharfVoyage, QuittingDuringTheVoyageKeepsItMade) {
  const struct {
    const char* what;
    const char* map;
    int32_t x, y, facing;
    const char* play;
    const char* destination;
    int32_t endX, endY;
    long fare;
  } cases[] = {
      // Knock on the boathouse door by day, pay, the farewell.
      {"the captain's passage", "base_s0904", 16, 17, 2,
       "key Space\nwait 40\nchar 1\nwait 40\nkey Escape\nwait 30\n", "base_wharf", 1, 2, 50},
      // Use the mooring post on the wharf.
      {"the voyage home", "base_wharf", 7, 2, 0, "key Return\nwait 30\n", "base_s0804", 10, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OrvaneTest::TempDir user{"orvane-user-"};
    OrvaneTools::PlayDriver::Options options;
    options.user = user.path();
    std::unique_ptr<OrvaneTools::PlayDriver> driver = OrvaneTest::StartSampleGame(options);
    ASSERT_TRUE(OrvaneTest::StartAndPlace(*driver, c.map, c.x, c.y, c.facing));
    OrvaneTest::TempDir folder{"orvane-voyage-"};
    std::vector<std::string> lines = OrvaneTest::PlayLines(
        *driver, folder, std::string("wait 5\nstate @STATES@\n") + c.play + "state @STATES@\n", "voyage");
    ASSERT_EQ(lines.size(), 2u);
    const std::string before = lines[0], atSea = lines[1];
    ASSERT_EQ(StateField(atSea, "mode"), 16) << "the voyage's picture is up: " << atSea;
    EXPECT_EQ(StateField(atSea, "gold"), StateField(before, "gold") - c.fare);
    // The game's own quit, which writes the automatic save, then Continue from the menu of a new run.
    driver->Close();
    driver.reset();
    driver = OrvaneTest::StartSampleGame(options);
    lines =
        OrvaneTest::PlayLines(*driver, folder, "wait 3\nkey Return\nwait 15\nstate @STATES@\n", "continue");
    ASSERT_EQ(lines.size(), 3u);
    const std::string& continued = lines[2];
    EXPECT_EQ(StateField(continued, "code"), 1) << continued;
    EXPECT_EQ(StateField(continued, "mode"), 1) << continued;
    const SStateGame& s = *driver->game()->stateGame;
    ASSERT_NE(s.map, nullptr);
    EXPECT_EQ(s.map->name, c.destination);
    EXPECT_EQ(s.GetMapX(), c.endX);
    EXPECT_EQ(s.GetMapY(), c.endY);
    EXPECT_EQ(StateField(continued, "gold"), StateField(before, "gold") - c.fare) << "the fare paid once";
    const long hour = StateField(continued, "minutes") - StateField(before, "minutes");
    EXPECT_GE(hour, 60) << "the hour of the voyage passed";
    EXPECT_LT(hour, 120) << "and only once";
  }
}

}  // namespace
