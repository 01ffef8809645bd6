// Walking as a player walks: turns, a bump, steps, the stairs down and their question to the
// level below, the den's door opened by the use key and a step through it; in the village the signpost's
// greeting and question, and the road over the tile's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayStates.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTest::StateField;

struct WalkPlay : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
    driver = OrvaneTest::StartSampleGame();
  }
  // The shot of that name against its golden frame.
  void ExpectShot(const std::string& shot) {
    const OrvaneTools::RgbaImage frame = OrvaneTools::PngReader::Read(run.folder / (shot + ".png"));
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, "walk_" + shot));
  }
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  OrvaneTest::PlayRun run;
};

// Where a state line puts the player: map, window cell, facing and the minutes.
struct Where {
  const char* map;
  long x, y, facing, minutes, mode;
};

void ExpectLines(const std::vector<std::string>& lines, const std::vector<Where>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Where& w = expected[i];
    const std::string& line = lines[i];
    EXPECT_NE(line.find(std::string("\"map\": \"") + w.map + "\""), std::string::npos) << i << ": " << line;
    EXPECT_EQ(StateField(line, "x"), w.x) << i << ": " << line;
    EXPECT_EQ(StateField(line, "y"), w.y) << i << ": " << line;
    EXPECT_EQ(StateField(line, "facing"), w.facing) << i << ": " << line;
    EXPECT_EQ(StateField(line, "minutes"), w.minutes) << i << ": " << line;
    EXPECT_EQ(StateField(line, "mode"), w.mode) << i << ": " << line;
  }
}

// A step is one game minute; turns, bumps and the stairs' question none.
TEST_F(WalkPlay, TurnsABumpAndStepsDownTheStairs) {
  ASSERT_TRUE(run.Run(*driver, "walk.play")) << run.error;
  const long r = 14, start = 900;
  ExpectLines(run.Lines("walk.jsonl"), {
                                           {"base_s0804", 16 + r, 13 + r, 0, start, 1},
                                           {"base_s0804", 16 + r, 13 + r, 270, start, 1},
                                           {"base_s0804", 16 + r, 13 + r, 0, start, 1},
                                           {"base_s0804", 16 + r, 12 + r, 0, start + 1, 1},
                                           {"base_s0804", 16 + r, 12 + r, 0, start + 1, 3},
                                           {"base_s0804", 16 + r, 12 + r, 0, start + 1, 4},
                                           {"base_d1", 19, 8, 0, start + 1, 1},
                                           {"base_d1", 19, 6, 0, start + 3, 1},
                                           // The use key opens the den's door: no time passes.
                                           {"base_d1", 19, 6, 0, start + 3, 1},
                                           {"base_d1", 19, 5, 0, start + 4, 1},
                                       });
  for (const char* shot : {"turn_mid", "turn_end", "bump_west", "step", "stairs_question", "transition_mid",
                           "d1_arrival", "door_opening", "door_open", "through_door"})
    ExpectShot(shot);
}

TEST_F(WalkPlay, TheSignpostsQuestionAndTheRoadOverTheTilesEdge) {
  ASSERT_TRUE(run.Run(*driver, "walk_village.play")) << run.error;
  const long r = 14, start = 900;
  ExpectLines(run.Lines("walk.jsonl"), {
                                           // Sixteen steps to the signpost, facing it.
                                           {"base_s0804", 12 + r, 9 + r, 0, start + 16, 1},
                                           // Its question after its greeting.
                                           {"base_s0804", 12 + r, 9 + r, 0, start + 16, 2},
                                           // Yes: beside the well at once, no time passing.
                                           {"base_s0804", 10 + r, 10 + r, 0, start + 16, 1},
                                           // Eleven steps east: the first cell of the east field.
                                           {"base_s0904", r, 10 + r, 270, start + 27, 1},
                                       });
  for (const char* shot : {"sign_message", "sign_question", "well", "tile_crossing"}) ExpectShot(shot);
}

// Two steps east of the start the trapdoor over the shaft asks before the player's weight goes on it:
// No steps back off it, alive; a second step asks again, and Yes is the fall to the death.
TEST_F(WalkPlay, TheTrapdoorOverTheShaftAsksBeforeTheFall) {
  ASSERT_TRUE(run.Run(*driver, "shaft.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("walk.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  const long r = 14;
  for (size_t i : {0u, 2u}) {
    const std::string& asked = lines[i];
    EXPECT_EQ(StateField(asked, "mode"), 2) << "the question: " << asked;
    EXPECT_EQ(StateField(asked, "x"), 18 + r) << asked;
    EXPECT_EQ(StateField(asked, "y"), 13 + r) << asked;
    EXPECT_GT(StateField(asked, "health"), 0) << asked;
    EXPECT_NE(asked.find("an old shaft that drops into the dark. Step onto them?"), std::string::npos)
        << asked;
  }
  EXPECT_EQ(StateField(lines[1], "mode"), 1) << lines[1];
  EXPECT_EQ(StateField(lines[1], "x"), 17 + r) << "No steps back off the trapdoor: " << lines[1];
  EXPECT_GT(StateField(lines[1], "health"), 0) << lines[1];
  EXPECT_EQ(StateField(lines[3], "code"), 7) << "Yes: the death screen: " << lines[3];
  EXPECT_EQ(StateField(lines[3], "health"), 0) << lines[3];
  ExpectShot("shaft_question");
}

}  // namespace
