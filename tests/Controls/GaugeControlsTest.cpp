/*
 * Checks the arithmetic and the drawing of two bars: a gauge that crops its picture to a
 * percentage, and a gradient bar with a marker on a scale. Both are drawn through the recording
 * driver, so positions, sizes and colours are read back from the calls.
 */
#include <gtest/gtest.h>

#include "Controls/ControlsFixture.h"
#include "Controls/Rgb565.h"
#include "Controls/SGaugeCtrl.h"
#include "Controls/SGradientBarCtrl.h"
#include "Daxo/Graphics/Color32.h"

namespace OrvaneTest {
namespace {

using GaugeControlsTest = ControlsFixture;

TEST(GaugePercentTest, CurrentOverMaximumAtMostAHundred) {
  const struct {
    int64_t current, maximum;
    // Fractions round down (1 of 3 is 33), an excess is capped at 100, and a maximum of 0 gives 0
    // instead of a division by zero.
    int32_t percent;
  } cases[] = {{50, 100, 50}, {1, 3, 33}, {150, 100, 100}, {0, 40, 0}, {7, 0, 0}, {100000, 300000, 33}};
  for (const auto& c : cases)
    EXPECT_EQ(SGaugeCtrl::PercentOf(c.current, c.maximum), c.percent) << c.current << "/" << c.maximum;
}

TEST_F(GaugeControlsTest, AGaugeShowsTheLowerPartOfItsPicture) {
  AddImageResource("controls/game/hp", 30, 100);
  SGaugeCtrl gauge;
  gauge.Create(&window, "controls/game/hp", 40, 200, 544);
  EXPECT_EQ(gauge.id, 544);
  EXPECT_EQ(gauge.width, 30);
  EXPECT_EQ(gauge.height, 100);
  EXPECT_EQ(gauge.percent, 100);
  const struct {
    int32_t percent;
    // The bottom edge stays at 200 + 100 = 300. At 33 percent the height is 33, so both the source
    // and the target skip the top 67 pixels: sy is 67 and y is 267.
    double y, sy, h;
  } cases[] = {{100, 200, 0, 100}, {50, 250, 50, 50}, {33, 267, 67, 33}, {1, 299, 99, 1}};
  for (const auto& c : cases) {
    gauge.SetPercent(c.percent);
    driver->ClearCalls();
    gauge.Draw();
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u) << c.percent;
    EXPECT_EQ(quads[0].y, c.y) << c.percent;
    EXPECT_EQ(quads[0].sy, c.sy) << c.percent;
    EXPECT_EQ(quads[0].h, c.h) << c.percent;
    EXPECT_EQ(quads[0].w, 30) << c.percent;
  }
  for (int32_t empty : {0, -20}) {
    gauge.SetPercent(empty);
    driver->ClearCalls();
    gauge.Draw();
    EXPECT_TRUE(Quads().empty()) << empty;
  }
}

TEST_F(GaugeControlsTest, TheFameBarPlacesItsMarkerOnTheScale) {
  SGradientBarCtrl bar;
  bar.AddToWindowAt(&window, 100, 10, 300, 20, 0);
  // The colour fields keep red in the lowest byte, so 0xFF0000A0 is a red of 0xA0.
  bar.startColour = 0xFF5064FAu;
  bar.middleColour = 0xFFBEDCE6u;
  bar.endColour = 0xFF64DC64u;
  bar.markerColour = 0xFF0000A0u;
  bar.minimum = -100;
  bar.maximum = 100;
  const struct {
    // Values beyond the scale stay at its ends. The right end is 396 because the marker is 4 wide
    // and the bar stops at 100 + 300; zero lies halfway, at 100 + 148.
    int32_t fame, marker;
  } cases[] = {{0, 248}, {-100, 100}, {-250, 100}, {-99, 103}, {-50, 175}, {100, 396}, {500, 396}, {50, 321}};
  for (const auto& c : cases) {
    bar.value = c.fame;
    EXPECT_EQ(bar.MarkerX(), c.marker) << c.fame;
  }

  bar.Draw();  // not shown
  EXPECT_TRUE(driver->Calls().empty());
  bar.shown = 1;
  bar.value = 0;
  bar.Draw();
  // The outline, 2 x 148 gradient columns and the three marker bars.
  EXPECT_EQ(driver->CountCalls("FillRect"), 4 + 296 + 3);
  std::vector<const DisplayDriverRecording::Call*> fills;
  for (const auto& call : driver->Calls())
    if (call.name == "FillRect") fills.push_back(&call);
  // The bar's colours pass through 16-bit RGB565, so the expected value takes the same loss before
  // it is widened back to ARGB.
  auto argb = [](uint16_t rgb565) {
    const Daxo::Color32 c = Daxo::Color32::FromRgb565(rgb565);
    return double(0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
  };
  // The first column is the start colour (red 0xFA, green 0x64, blue 0x50), the first of the right
  // half the middle colour.
  EXPECT_EQ(fills[4]->numbers[0], argb(Rgb565::FromRgb888(0xFA, 0x64, 0x50)));
  // The first four fills are the outline. The columns then come in pairs, one from each half, so
  // the next fill lies 148 further right, at 250.
  EXPECT_EQ(fills[4]->numbers[1], 102);
  EXPECT_EQ(fills[5]->numbers[0], argb(Rgb565::FromRgb888(0xE6, 0xDC, 0xBE)));
  EXPECT_EQ(fills[5]->numbers[1], 250);
  // The second to last fill is the middle one of the three marker bars; it starts one pixel left
  // of MarkerX, which is 248 for a value of 0.
  const auto* marker = fills[fills.size() - 2];
  EXPECT_EQ(marker->numbers[0], argb(Rgb565::FromRgb888(0xA0, 0, 0)));
  EXPECT_EQ(marker->numbers[1], 247);
  EXPECT_EQ(marker->numbers[3], 4);
  EXPECT_EQ(marker->numbers[4], 18);
}

}  // namespace
}  // namespace OrvaneTest
