// The living village played through the driver: the villagers walking about the square, and the
// hourglass of the east field bringing the night and the rain.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/SGame.h"
#include "PlayStates.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTest::StateField;

// The townsfolk array of a state line, as written.
std::string Townsfolk(const std::string& line) {
  // The slice runs from the tag to the first closing bracket, so a bracket inside an entry would
  // cut it short. A line without the tag gives an empty string.
  const size_t at = line.find("\"townsfolk\": [");
  if (at == std::string::npos) return {};
  return line.substr(at, line.find(']', at) - at + 1);
}

// The first-person view of the last frame, without the side panel (W - 368 wide).
OrvaneTools::RgbaImage View(OrvaneTools::PlayDriver& driver) {
  const OrvaneTools::RgbaImage frame = driver.Capture();
  // A frame 1920 wide leaves a view of 1552.
  const int width = frame.width - 368;
  OrvaneTools::RgbaImage view(width, frame.height);
  // Rows are copied one by one because the frame's rows are longer than the view's; each pixel
  // takes 4 bytes.
  for (int y = 0; y < frame.height; ++y) std::memcpy(view.At(0, y), frame.At(0, y), size_t(width) * 4);
  return view;
}

// Each test gets a fresh fixture, so its own driver and run. A fatal failure in SetUp keeps the
// test body from running, so the bodies dereference the driver unchecked.
struct LivingWorldPlay : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
    driver = OrvaneTest::StartSampleGame();
  }
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  OrvaneTest::PlayRun run;
};

TEST_F(LivingWorldPlay, TheVillagersWalkAboutTheSquare) {
  ASSERT_TRUE(run.Run(*driver, "villagers.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  // Fatal, since front() and back() below need a line to exist.
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) {
    EXPECT_EQ(StateField(line, "code"), 1) << line;
    EXPECT_NE(line.find("\"map\": \"base_s0804\""), std::string::npos) << line;
    EXPECT_NE(Townsfolk(line).find("base_villager"), std::string::npos) << line;
  }
  // Compares the arrays as text, first state against last, so a change in one entry is enough.
  EXPECT_NE(Townsfolk(lines.front()), Townsfolk(lines.back())) << "the villagers walk on";
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(View(*driver), "villagers_square"));
}

TEST_F(LivingWorldPlay, TheHourglassBringsTheNightAndTheRain) {
  ASSERT_TRUE(run.Run(*driver, "rain.play")) << run.error;
  const std::vector<std::string> lines = run.Lines("states.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  const std::string& before = lines[0];
  const std::string& after = lines[1];
  for (const std::string& line : {before, after}) {
    EXPECT_EQ(StateField(line, "code"), 1) << line;
    EXPECT_NE(line.find("\"map\": \"base_s0904\""), std::string::npos) << line;
  }
  // Eight hours, 480 minutes, must separate the two states exactly.
  EXPECT_EQ(StateField(after, "minutes"), StateField(before, "minutes") + 8 * 60);
  // The remainder drops whole days before the division gives the hour: 2790 minutes leave 1350,
  // hour 22. Night here is 22:00 to 05:59.
  const long hour = StateField(after, "minutes") % 1440 / 60;
  EXPECT_TRUE(hour < 6 || hour > 21) << "night: " << after;
  EXPECT_EQ(StateField(after, "cloud"), 90) << "the field's weather byte";
  EXPECT_GT(StateField(after, "rain"), 0);
  // The night music is checked only in the third state, where the rain must still be falling.
  EXPECT_NE(lines[2].find("\"music\": \"bmus_surfacenight\""), std::string::npos) << lines[2];
  EXPECT_GT(StateField(lines[2], "rain"), 0);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(View(*driver), "rain_night_fields"));
}

}  // namespace
