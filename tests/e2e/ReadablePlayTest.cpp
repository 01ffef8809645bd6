// The texts drawn straight on a picture read on it: on each screen, at each such text's rectangle, the
// ink (the darkest pixel of dark ink, the lightest of light) against the picture around it (the
// rectangle's median) reaches 4.5:1, or for pure red the most it can.
#include <gtest/gtest.h>

#include <string>

#include "PlayStates.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "support/Contrast.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTest::Ink;
using OrvaneTools::RgbaImage;

TEST(ReadablePlay, InkReadsOnThePicturesUnderIt) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "readable.play")) << run.error;
  ASSERT_TRUE(OrvaneTest::StartAndPlace(driver, "base_d1", 19, 4, 0));
  ASSERT_TRUE(run.Run(driver, "readable_wolf.play")) << run.error;

  // Rectangles at 1920x1080 around each text, clear of frames, lists and other texts.
  const struct {
    const char* shot;
    const char* text;
    int x, y, width, height;
    Ink ink = Ink::kDark;
    double least = 4.5;
  } cases[] = {
      {"intro_page", "the introduction's page text", 110, 905, 1700, 100},
      {"creation", "the Rename button's caption", 1150, 239, 215, 40, Ink::kLight},
      {"creation", "the Change button's caption", 805, 419, 210, 40, Ink::kLight},
      {"creation", "the Choose button's caption", 960, 509, 205, 40, Ink::kLight},
      {"welcome_box", "the message box's OK button", 714, 624, 122, 34},
      {"map_hint", "the message box's OK button", 902, 578, 112, 34},
      {"map", "the map's title", 600, 56, 440, 50},
      {"map", "the date", 1525, 105, 200, 100},
      {"map", "Right-click the map to write a note.", 95, 962, 700, 48},
      {"map", "Show creatures", 1172, 962, 320, 48},
      {"quests", "Montrer:", 205, 58, 175, 48},
      {"quests", "the selected filter, Toutes", 436, 58, 144, 48},
      {"quests", "Quêtes:", 205, 124, 130, 52},
      {"quests", "Trier", 870, 124, 110, 52},
      {"quests", "Description:", 1045, 124, 255, 52},
      {"spells", "the school's heading", 205, 130, 175, 55},
      {"spells", "Description:", 1095, 130, 255, 55},
      {"spells", "the described spell's name", 1130, 213, 326, 46, Ink::kLight},
      {"spells", "the spell's description", 1130, 303, 419, 46, Ink::kLight},
      // The target panel's names, between its bar and its outline: a friendly one in dark green, a hostile
      // one in pure red after the marker. Pure red reaches 4:1 on white at the most, and the ground that
      // lets it come close is the one on which the green reads.
      {"elder", "a friendly name, Elder Maren", 28, 1016, 537, 46},
      {"wolf", "a hostile name, Wolf", 100, 1016, 465, 46, Ink::kDark, 3.9},
  };
  for (const auto& c : cases) {
    const RgbaImage frame = OrvaneTools::PngReader::Read(run.folder / (std::string(c.shot) + ".png"));
    ASSERT_EQ(frame.width, 1920) << c.shot;
    ASSERT_EQ(frame.height, 1080) << c.shot;
    EXPECT_GE(OrvaneTest::InkContrast(frame, c.x, c.y, c.width, c.height, c.ink), c.least)
        << c.shot << ": " << c.text;
  }
}

}  // namespace
