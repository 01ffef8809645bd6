// The held hands as the player sees them in the sample world: the resting sword in the view's corner
// and its swing, drawn through the real view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "support/SampleGameTest.h"

namespace {

class HeldHands : public OrvaneTest::SampleGameTest {
 protected:
  // Pixels of the view's lower-right third that differ between two frames.
  static int ChangedInCorner(const SStateGame& s, const OrvaneTools::RgbaImage& a,
                             const OrvaneTools::RgbaImage& b) {
    int changed = 0;
    const int right = s.dungeonView.viewX + s.dungeonView.viewWidth;
    const int bottom = s.dungeonView.viewY + s.dungeonView.viewHeight;
    for (int y = bottom - s.dungeonView.viewHeight / 3; y < bottom && y < a.height; ++y) {
      for (int x = right - s.dungeonView.viewWidth / 3; x < right && x < a.width; ++x) {
        const uint8_t* p = a.At(x, y);
        const uint8_t* q = b.At(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
      }
    }
    return changed;
  }
};

// The resting sword fills a good part of the corner, and a swing moves it there: the hand pictures are
// sized for the view, whose hands show their pictures' top-left part against the corner.
TEST_F(HeldHands, TheSwordIsSeenInTheCornerAndSwings) {
  SStateGame& s = StartExploring();
  GoTo("base_d1", 2, 3);
  game().currentState = &s;
  ASSERT_TRUE(driver->RunFrames(2));
  ASSERT_NE(s.dungeonView.mainHandImage, 0);
  const OrvaneTools::RgbaImage rest = driver->Capture();
  const uint16_t main = s.dungeonView.mainHandImage;
  const uint16_t off = s.dungeonView.offHandImage;
  s.dungeonView.mainHandImage = s.dungeonView.offHandImage = 0;
  ASSERT_TRUE(driver->RunFrames(1));
  const OrvaneTools::RgbaImage bare = driver->Capture();
  const int area = (s.dungeonView.viewWidth / 3) * (s.dungeonView.viewHeight / 3);
  EXPECT_GT(ChangedInCorner(s, rest, bare), area / 20) << "the resting hand is seen";
  s.dungeonView.mainHandImage = main;
  s.dungeonView.offHandImage = off;

  s.map->flags &= uint16_t(~4);
  s.OnKeyDown(8);
  ASSERT_FALSE(s.fpsActions.empty());
  int most = 0;
  for (int i = 0; i < 12 && !s.fpsActions.empty(); ++i) {
    ASSERT_TRUE(driver->RunFrames(1));
    const int changed = ChangedInCorner(s, driver->Capture(), rest);
    if (changed > most) most = changed;
  }
  EXPECT_GT(most, area / 20) << "the swing is seen";
}

}  // namespace
