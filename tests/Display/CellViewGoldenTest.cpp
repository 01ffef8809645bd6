/*
 * Renders a dungeon view from chosen cells and facings and compares each picture with a stored
 * frame. SetUp points the display at the view inside scene_. A test fills the scene with
 * MakeDungeon or MakeOutdoor first, and Expect then moves the viewpoint, renders and compares.
 */
#include <gtest/gtest.h>

#include "Display/ViewGLFixture.h"
#include "common/ViewScene.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

class CellViewGoldenTest : public ViewGLFixture {
 protected:
  void SetUp() override {
    ViewGLFixture::SetUp();
    display().dungeonView = &scene_.view;
  }

  struct Shot {
    int32_t column;
    int32_t row;
    // Degrees, counted anticlockwise from north: the frame names pair 90 with west and 270 with
    // east.
    int32_t facing;
    const char* name;
  };

  void Expect(const Shot& shot) {
    scene_.Place(shot.column, shot.row, shot.facing);
    EXPECT_TRUE(MatchesGoldenFrame(Render(), shot.name));
  }

  OrvaneTools::ViewScene scene_;
};

TEST_F(CellViewGoldenTest, DungeonFromSeveralCellsAndFacings) {
  scene_.MakeDungeon();
  const Shot shots[] = {
      {3, 7, 0, "cells_corridor_north"},    {3, 3, 0, "cells_room_north"},
      {1, 3, 270, "cells_room_east"},       {3, 3, 180, "cells_room_south"},
      {3, 6, 20, "cells_corridor_turning"}, {1, 3, 30, "cells_room_turning"},
  };
  for (const Shot& shot : shots) Expect(shot);
}

TEST_F(CellViewGoldenTest, OutdoorTileWithTerrain) {
  scene_.MakeOutdoor();
  const Shot shots[] = {
      {3, 5, 0, "cells_outdoor_north"},
      {5, 2, 90, "cells_outdoor_west"},
      {1, 5, 330, "cells_outdoor_turning"},
  };
  for (const Shot& shot : shots) Expect(shot);
}

}  // namespace
}  // namespace OrvaneTest
