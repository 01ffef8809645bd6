/*
 * Checks how rain is set up, moved, thinned out and drawn, using a fixed random seed and a
 * recording driver. StartRain turns the parameters into pixel values and fills the drop table,
 * SetRainIntensity changes the wanted count, UpdateRain moves the drops and respawns or removes
 * those that leave, and DrawRain sends one of two passes as lines. The tests read these results
 * from the display's own fields, and several overwrite drops in the table to force a known state
 * before the next step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Daxo/Graphics/Color32.h"
#include "Display/Display.h"
#include "Display/ViewUnit.h"
#include "support/DisplayDriverRecording.h"
#include "support/FatalHook.h"

namespace {

// A view of 380 x 240 pixels at 380 view units: one pixel per view unit.
class DisplayRainTest : public ::testing::Test {
 protected:
  // The view's corner is away from the origin, so the drawing test can tell view coordinates from
  // screen coordinates.
  void SetUp() override {
    display.random.SeedWith(1234);
    display.viewRect[0] = 20.0f;
    display.viewRect[1] = 10.0f;
    display.viewRect[2] = 380.0f;
    display.viewRect[3] = 240.0f;
    display.view.camera.SetViewWidth(0);
  }

  // Varies just the count and the angle. Lengths stay at 8 to 20 and speeds at 400 to 600 view
  // units, which the expected values below rely on.
  void Start(int32_t count, int32_t angleDegrees) {
    display.StartRain(count, angleDegrees * kUnit, 8 * kUnit, 20 * kUnit, 400 * kUnit, 600 * kUnit, 0xA514);
  }

  Display display{nullptr, &DisplayDriverRecording::Make};
  DisplayDriverRecording* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
};

TEST_F(DisplayRainTest, ParametersBecomePixelsOfTheView) {
  Start(100, 10);
  const float a = 10.0f * 3.1415927f / 180.0f;
  EXPECT_FLOAT_EQ(display.rainDirX, std::sin(a));
  EXPECT_FLOAT_EQ(display.rainDirY, std::cos(a));
  // The band is cut to a whole number: sin(10 degrees) * 240 is about 41.67, so 41.
  EXPECT_EQ(display.rainSideBand, static_cast<int32_t>(std::sin(a) * 240.0f));
  EXPECT_FLOAT_EQ(display.rainMinLength, 8.0f * std::cos(a));
  EXPECT_FLOAT_EQ(display.rainMaxSpeed, 600.0f);
  EXPECT_EQ(display.rainCount, 100);
  // The table has its full size whatever the count; entries from rainCount on are not in use.
  EXPECT_EQ(display.rainDrops.size(), 1024u);
  for (int32_t i = 0; i < 100; ++i) {
    const RainDrop& drop = display.rainDrops[i];
    EXPECT_GE(drop.x, 0.0f);
    EXPECT_LT(drop.x, 380.0f);
    EXPECT_GE(drop.y, 0.0f);
    EXPECT_LT(drop.y, 240.0f);
    EXPECT_GE(drop.length, display.rainMinLength - 1e-3f);
    EXPECT_LE(drop.length, display.rainMaxLength + 1e-3f);
  }

  // A negative angle is the same as the angle a full turn later.
  Start(10, -10);
  // At -10 degrees the sine is negative, so the drops drift to the left.
  const float dirX = display.rainDirX;
  Start(10, 350);
  EXPECT_FLOAT_EQ(display.rainDirX, dirX);
  EXPECT_LT(dirX, 0.0f);
}

// The count must stay below the table size of 1024: 1023 is the largest accepted value.
TEST_F(DisplayRainTest, CountsOfATableSizeAreFatal) {
  EXPECT_FATAL_AT(Start(1024, 10), "Display/DisplayRain", 55);
  EXPECT_EQ(display.rainCount, 0) << "nothing changes before the check";
  Start(1023, 10);
  EXPECT_EQ(display.rainCount, 1023);
}

TEST_F(DisplayRainTest, LessRainThinsOutAsDropsLeave) {
  Start(10, 10);
  display.SetRainIntensity(4, 10 * kUnit, 8 * kUnit, 20 * kUnit, 400 * kUnit, 600 * kUnit, 0xA514);
  EXPECT_EQ(display.rainCount, 10) << "no drop goes at once";
  EXPECT_EQ(display.rainTarget, 4);
  int32_t previous = display.rainCount;
  // The step limit ends the loop if drops never leave; the check after it then fails instead of
  // the test hanging.
  for (int step = 0; step < 200 && display.rainCount > 4; ++step) {
    display.UpdateRain(kUnit / 50);
    EXPECT_LE(display.rainCount, previous);
    previous = display.rainCount;
  }
  EXPECT_EQ(display.rainCount, 4);
  for (int step = 0; step < 100; ++step) display.UpdateRain(kUnit / 50);
  EXPECT_EQ(display.rainCount, 4) << "later leavers are respawned";

  display.SetRainIntensity(8, 10 * kUnit, 8 * kUnit, 20 * kUnit, 400 * kUnit, 600 * kUnit, 0xA514);
  EXPECT_EQ(display.rainCount, 8) << "more rain appears at once";
}

TEST_F(DisplayRainTest, StraightRainAlwaysEntersAtTheTop) {
  Start(500, 0);
  EXPECT_EQ(display.rainSideBand, 0);
  // Half a second moves every drop at least 200 rows: all of them leave and come back at the top.
  for (int32_t i = 0; i < 500; ++i) display.rainDrops[i].y = 239.5f;
  display.UpdateRain(kUnit / 2);
  ASSERT_EQ(display.rainCount, 500);
  for (int32_t i = 0; i < 500; ++i) {
    const RainDrop& drop = display.rainDrops[i];
    ASSERT_GE(drop.x, 0.0f);
    ASSERT_LT(drop.x, 380.0f) << "inside the view, never at the right edge";
    // A returning drop starts at most 380 / 20 = 19 rows below the top.
    ASSERT_LE(drop.y, 380.0f / 20.0f);
    // The upper bound alone would let minus infinity through, so the value is tested for being
    // finite as well.
    ASSERT_TRUE(std::isfinite(drop.y));
  }
}

TEST_F(DisplayRainTest, SlantedRainEntersAtTheUpwindSide) {
  Start(500, -30);
  for (int32_t i = 0; i < 500; ++i) display.rainDrops[i].y = 239.5f;
  display.UpdateRain(kUnit / 2);
  int32_t sideEntries = 0;
  for (int32_t i = 0; i < 500; ++i) {
    const RainDrop& drop = display.rainDrops[i];
    // Top entries stay within 19 rows, so a lower drop must have come in at the side. At -30
    // degrees the rain moves left, which makes the right edge the upwind one.
    if (drop.y > 380.0f / 20.0f) {
      ++sideEntries;
      EXPECT_GE(drop.x, 380.0f - 20.0f) << "wind from the right";
    }
  }
  // Without this the test would pass even if no drop ever entered at the side.
  EXPECT_GT(sideEntries, 0);
}

TEST_F(DisplayRainTest, AnUpdateMovesByTheElapsedTime) {
  Start(1, 0);
  RainDrop& drop = display.rainDrops[0];
  drop.x = 100.0f;
  drop.y = 0.0f;
  drop.vx = 0.0f;
  drop.vy = 200.0f;
  // Half a second at 200 rows a second is 100 rows, well inside the 240-row view, so the drop is
  // not respawned.
  display.UpdateRain(kUnit / 2);
  EXPECT_FLOAT_EQ(drop.y, 100.0f);
  EXPECT_FLOAT_EQ(drop.x, 100.0f);
}

TEST_F(DisplayRainTest, PassesShareTheDropsNineToOne) {
  Start(9, 0);
  driver->ClearCalls();
  display.DrawRain(true);
  display.DrawRain(false);
  ASSERT_EQ(driver->CountCalls("DrawLines"), 1) << "nine drops: the front pass draws none";
  // Each line has two vertices, so 16 means eight lines: nine tenths of 9 drops is 8.1, rounded
  // down.
  EXPECT_EQ(driver->LastCall("DrawLines")->vertices.size(), 16u);

  Start(10, 0);
  // The fields begin with length, x and y. With ten drops the first nine belong to the back pass
  // and the last to the front pass, so one known drop is placed in each.
  display.rainDrops[9] = RainDrop{2.5f, 7.0f, 3.0f, 0.0f, 0.0f};
  display.rainDrops[0] = RainDrop{1.0f, 5.0f, 4.0f, 0.0f, 0.0f};
  driver->ClearCalls();
  display.DrawRain(true);
  // This is a copy of the vertices, so it does not depend on what the driver records later.
  const auto back = driver->LastCall("DrawLines")->vertices;
  ASSERT_EQ(back.size(), 18u);
  EXPECT_EQ(back[0].x, 25.0f) << "view relative";
  EXPECT_EQ(back[0].y, 14.0f);
  EXPECT_EQ(back[1].y, 15.0f) << "length 1 spans one row";
  const Daxo::Color32 grey = Daxo::Color32::FromRgb565(0xA514);
  EXPECT_EQ(back[0].colour, 0xFF000000u | uint32_t(grey.r) << 16 | uint32_t(grey.g) << 8 | grey.b);
  EXPECT_FALSE(driver->alphaBlend());
  display.DrawRain(false);
  const auto front = driver->LastCall("DrawLines")->vertices;
  ASSERT_EQ(front.size(), 2u);
  EXPECT_EQ(front[0].y, 13.0f);
  EXPECT_EQ(front[1].y, 16.0f) << "length 2.5 spans three rows";
  EXPECT_LE(std::fabs(front[1].x - front[0].x), 1.0f) << "a jitter of one pixel at most";
}

// Rain was never started here: updating and drawing must cope with a count of zero, without even
// reserving vertices.
TEST_F(DisplayRainTest, NoRainDrawsNothing) {
  display.DrawRain(true);
  display.DrawRain(false);
  display.UpdateRain(kUnit);
  EXPECT_EQ(driver->CountCalls("DrawLines"), 0);
  EXPECT_EQ(driver->CountCalls("ReserveVertices"), 0);
}

}  // namespace
