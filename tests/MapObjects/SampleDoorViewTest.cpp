// The sample's doors and stairs as the player sees them: their frames stand in their own cells, so
// at the foot of the stairs up the den's door three cells north fills the corridor's end, and the
// stairs behind the player fill the cell before them.
#include <gtest/gtest.h>

#include <algorithm>

#include "Display/Display.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class SampleDoorView : public OrvaneTest::SampleGameTest {
 protected:
  void StandAt(const char* mapName, int32_t x, int32_t y, int32_t facingCode) {
    if (state_ == nullptr) state_ = &StartExploring();
    SStateGame& s = *state_;
    GoTo(mapName, x, y, facingCode);
    for (int i = 0; i < 20 && s.IsBusy(); ++i) Frame(30);
    game().currentState = &s;
    ASSERT_TRUE(driver->RunFrames(2));
  }

  // The share of the view's width that the visible polygons of a picture span; 0 when none shows.
  float ShareOfView(uint16_t image) {
    const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
    float left = 1e9f, right = -1e9f;
    for (const ViewPolygon& polygon : view.drawList.polygons) {
      if (polygon.image[0] != image || (polygon.flags & ViewPolygon::kVisible) == 0) continue;
      for (int32_t i = 0; i < polygon.pointCount; ++i) {
        const ViewPoint& p = view.drawList.positionStore[size_t(polygon.firstPosition + i)];
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    }
    return right > left ? (right - left) / view.camera.viewPixelWidth : 0.0f;
  }

  SStateGame* state_ = nullptr;
};

TEST_F(SampleDoorView, FramesStandInTheirOwnCells) {
  // At the foot of the stairs, facing north: the den's door is the third cell ahead, its near edge
  // two and a half cells away, where a cell spans about a third of the view.
  StandAt("base_d1", 19, 8, 0);
  const SMapObject* door = SGame::mapObjectTable->Find("bres_door01");
  const SMapObject* stairs = SGame::mapObjectTable->Find("bres_stair01");
  ASSERT_NE(door, nullptr);
  ASSERT_NE(stairs, nullptr);
  const float doorShare = ShareOfView(door->ImageAt(0));
  EXPECT_GT(doorShare, 0.25f) << "the door is drawn beyond its cell";
  EXPECT_LT(doorShare, 0.45f);
  // Facing south, the stairs up are the next cell: half a cell away, most of the view wide.
  StandAt("base_d1", 19, 8, 2);
  EXPECT_GT(ShareOfView(stairs->ImageAt(0)), 0.7f) << "the stairs are drawn beyond their cell";
}

}  // namespace
