// The texts drawn in dark ink straight on a picture read on it: on each screen, at each such text's
// rectangle, the darkest ink against the picture around it (the rectangle's median) reaches 4.5:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlayStates.h"
#include "common/PlayDriver.h"
#include "common/PngReader.h"
#include "support/SampleGame.h"

namespace {

using OrvaneTools::RgbaImage;

// The relative luminance of an sRGB pixel.
double Luminance(const uint8_t* p) {
  auto linear = [](uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// Dark ink on its picture: the picture is what most of the rectangle shows, the ink its darkest pixel.
double InkContrast(const RgbaImage& frame, int x, int y, int width, int height) {
  std::vector<double> levels;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) levels.push_back(Luminance(frame.At(column, row)));
  std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
  const double picture = levels[levels.size() / 2];
  const double ink = *std::min_element(levels.begin(), levels.end());
  return (picture + 0.05) / (ink + 0.05);
}

TEST(ReadablePlay, DarkInkReadsOnThePicturesUnderIt) {
  ASSERT_TRUE(OrvaneTest::SampleDataIsBuilt()) << "build the sample-data target first";
  const auto started = OrvaneTest::StartSampleGame();
  OrvaneTools::PlayDriver& driver = *started;
  OrvaneTest::PlayRun run;
  ASSERT_TRUE(run.Run(driver, "readable.play")) << run.error;

  // Rectangles at 1920x1080 around each text, clear of frames, lists and other texts.
  const struct {
    const char* shot;
    const char* text;
    int x, y, width, height;
  } cases[] = {
      {"intro_page", "the introduction's page text", 110, 905, 1700, 100},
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
  };
  for (const auto& c : cases) {
    const RgbaImage frame = OrvaneTools::PngReader::Read(run.folder / (std::string(c.shot) + ".png"));
    ASSERT_EQ(frame.width, 1920) << c.shot;
    ASSERT_EQ(frame.height, 1080) << c.shot;
    EXPECT_GE(InkContrast(frame, c.x, c.y, c.width, c.height), 4.5) << c.shot << ": " << c.text;
  }
}

}  // namespace
