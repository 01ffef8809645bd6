// The first-person view of the sample world as a player sees it: the dungeon's start room with whole
// floors up to the walls, its corridor under the level's ceiling, a creature drawn with its look's
// pictures, the village's ground reaching the sky without a gap, the room halfway through a turn, and
// the update loop driving the view's animation passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Display/Display.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "States/SStateGame.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace {

class ExplorationViewFrame : public OrvaneTest::SampleGameTest {
 protected:
  // Plays at a map cell with a facing code (0 north, 3 east), settles and draws the state.
  SStateGame& StandAt(const char* mapName, int32_t x, int32_t y, int32_t facingCode = 0) {
    SStateGame& s = StartExploring();
    GoTo(mapName, x, y, facingCode);
    for (int i = 0; i < 20 && s.IsBusy(); ++i) Frame(30);
    game().currentState = &s;
    EXPECT_TRUE(driver->RunFrames(2));
    return s;
  }

  // Arrives at a map entry as a map object's move does, faces a direction and draws the state.
  SStateGame& ArriveAt(const char* entry, int32_t facingCode) {
    SStateGame& s = StartExploring();
    s.MoveToMapObject(entry, 0);
    s.facing = (facingCode & 3) * 90;
    s.viewRefreshRequest = true;
    Settle(s);
    // The light passes run on their tickers: let the torches burn once.
    Frame(200);
    game().currentState = &s;
    EXPECT_TRUE(driver->RunFrames(2));
    return s;
  }

  // Visible polygons that show one of the pictures of a map object.
  int VisiblePolygonsOf(const char* objectName) {
    const SMapObject* object = SGame::mapObjectTable->Find(objectName);
    EXPECT_NE(object, nullptr) << objectName;
    if (object == nullptr) return 0;
    const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
    int count = 0;
    for (const ViewPolygon& polygon : view.drawList.polygons) {
      if ((polygon.flags & ViewPolygon::kVisible) == 0 || polygon.image[0] == 0) continue;
      for (int k = 0; k < 16; ++k) {
        if (object->ImageAt(k) == polygon.image[0]) {
          ++count;
          break;
        }
      }
    }
    return count;
  }

  static const ViewCell& CellAt(const SStateGame& s, int32_t x, int32_t y) {
    return s.viewCells[size_t(y) * size_t(s.windowSize) + size_t(x)];
  }

  // Rows of the view (the frame left of the side panel) from `top` down whose middle third holds a
  // pure black pixel: a hole in the world where nothing was drawn.
  int BlackRowsFrom(const OrvaneTools::RgbaImage& frame, int top) {
    const Display& display = *SGameContext(&game()).GetDisplay();
    const int width = int(display.view.camera.viewPixelWidth);
    int rows = 0;
    for (int y = top; y < frame.height; ++y) {
      for (int x = width / 3; x < 2 * width / 3; ++x) {
        const uint8_t* p = frame.At(x, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  }
};

TEST_F(ExplorationViewFrame, TheDungeonRoomHasItsCeilingAndWholeFloorsUpToTheWall) {
  // The start room of the first level: the north wall two cells ahead.
  SStateGame& s = StandAt("base_d1", 2, 3);
  const SMapObject* ceiling = SGame::mapObjectTable->Find("bres_ceiling_stone");
  ASSERT_NE(ceiling, nullptr);
  ASSERT_EQ(s.map->ceilingObject, ceiling) << "the level names its own ceiling";
  EXPECT_EQ(s.dungeonView.ceilingImage, ceiling->ImageAt(0));
  // The ceiling is the level's, never a third layer of the floor: a floor shows its own picture, or the
  // level's floor under it at the room's edge.
  for (uint16_t index : s.floorPool.used) EXPECT_EQ(s.floorPool.records[index].image[2], 0) << index;

  const OrvaneTools::RgbaImage frame = driver->Capture();
  // Below the horizon the floor runs up to the wall's foot: no black band between them.
  const Display& display = *SGameContext(&game()).GetDisplay();
  EXPECT_EQ(BlackRowsFrom(frame, int(-display.view.camera.projOffsetY)), 0);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, "exploration_dungeon_room"));
}

TEST_F(ExplorationViewFrame, TheCorridorRunsUnderTheLevelsCeiling) {
  // In the corridor east of the door, looking along it.
  SStateGame& s = StandAt("base_d1", 8, 3, 3);
  const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
  int ceilings = 0;
  for (const ViewSortKey& key : view.drawList.sortKeys) {
    const ViewPolygon& polygon = view.drawList.polygons[size_t(key.polygon)];
    if (key.sortClass == ViewSortKey::kCeiling && polygon.drawMode == 6 &&
        polygon.image[0] == s.dungeonView.ceilingImage && (polygon.flags & ViewPolygon::kVisible) != 0)
      ++ceilings;
  }
  EXPECT_GT(ceilings, 0) << "the ceiling shows over the corridor";
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "exploration_dungeon_corridor"));
}

TEST_F(ExplorationViewFrame, ACreatureInViewIsDrawnWithItsLooksPictures) {
  // The first level's rat, two cells along the corridor.
  SStateGame& s = StandAt("base_d1", 8, 6, 3);
  const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
  int drawn = 0;
  for (size_t i = 0; i < s.viewCells.size(); ++i) {
    const uint16_t number = s.viewCells[i].monster[0];
    if (number == 0) continue;
    for (const ViewPolygon& polygon : view.drawList.polygons) {
      if (polygon.drawMode != 11 || polygon.image[0] != s.monsterViews[number].image) continue;
      const ViewPoint& first = view.drawList.positionStore[size_t(polygon.firstPosition)];
      const ViewPoint& second = view.drawList.positionStore[size_t(polygon.firstPosition + 1)];
      EXPECT_GT(second.x - first.x, 10.0f) << "the sprite has its picture's width";
      if ((polygon.flags & ViewPolygon::kVisible) != 0) ++drawn;
    }
  }
  EXPECT_GT(drawn, 0);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "exploration_dungeon_creature"));
}

// The screen rectangle (left, top, right, bottom in window pixels) of the visible polygons that
// show a monster's current picture; all zero when none is drawn.
struct SpriteBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
};

SpriteBox DrawnBoxOf(const ViewRenderer& view, uint16_t image) {
  SpriteBox box;
  bool any = false;
  for (const ViewPolygon& polygon : view.drawList.polygons) {
    if (polygon.drawMode != 11 || polygon.image[0] != image || (polygon.flags & ViewPolygon::kVisible) == 0)
      continue;
    for (int k = 0; k < 4; ++k) {
      const ViewPoint& p = view.drawList.positionStore[size_t(polygon.firstPosition + k)];
      if (!any) box = {p.x, p.y, p.x, p.y};
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y);
      box.bottom = std::max(box.bottom, p.y);
      any = true;
    }
  }
  return box;
}

// The first level's first room, four cells from its north wall, looking north; a wolf `ahead` cells
// in front. A creature in the next cell stands as large as one: the wolf's picture spans more than half
// a cell and of a storey (196 x 147 view units), so in front it covers about half the view's width and
// height; three cells away it is a third of that, standing near the horizon.
class WolfInView : public ExplorationViewFrame {
 protected:
  SpriteBox WolfAhead(int32_t ahead, const char* golden) {
    SStateGame& s = StandAt("base_d1", 4, 4);
    SMonster* wolf = PlaceNewMonster(s, "base_wolf", s.cellX, s.cellY - ahead);
    EXPECT_NE(wolf, nullptr);
    if (wolf == nullptr) return {};
    EXPECT_TRUE(driver->RunFrames(2));
    const Display& display = *SGameContext(&game()).GetDisplay();
    const uint16_t number = CellAt(s, s.cellX, s.cellY - ahead).monster[0];
    const uint16_t image = number != 0 ? s.monsterViews[number].image : 0;
    EXPECT_NE(image, 0) << "the wolf has a view record";
    const SpriteBox box = DrawnBoxOf(display.view, image);
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), golden));
    return box;
  }
  float ViewWidth() { return SGameContext(&game()).GetDisplay()->view.camera.viewPixelWidth; }
  float ViewHeight() { return SGameContext(&game()).GetDisplay()->view.camera.viewPixelHeight; }
};

TEST_F(WolfInView, InTheNextCellItStandsAsLargeAsACreatureInFront) {
  const SpriteBox box = WolfAhead(1, "exploration_wolf_near");
  EXPECT_GE(box.Width(), ViewWidth() * 0.4f);
  EXPECT_GE(box.Height(), ViewHeight() * 0.3f);
  EXPECT_GE(box.bottom, ViewHeight() * 0.75f) << "it stands on the floor near the view's bottom";
}

TEST_F(WolfInView, ThreeCellsAwayItIsAThirdOfThatNearTheHorizon) {
  const SpriteBox box = WolfAhead(3, "exploration_wolf_far");
  EXPECT_GE(box.Width(), ViewWidth() * 0.1f);
  EXPECT_LE(box.Width(), ViewWidth() * 0.25f);
  EXPECT_LE(box.bottom, ViewHeight() * 0.6f) << "it stands on the floor far ahead, near the horizon";
}

TEST_F(ExplorationViewFrame, TheVillageGroundReachesTheSkyWithoutABand) {
  // On the road south of the square, looking north along it.
  StandAt("base_s0804", 10, 16);
  const OrvaneTools::RgbaImage frame = driver->Capture();
  const Display& display = *SGameContext(&game()).GetDisplay();
  EXPECT_EQ(BlackRowsFrom(frame, int(display.view.camera.skyBottomRow)), 0);
  // Up the road by the elder stands the well both welcomes send the player to.
  EXPECT_GT(VisiblePolygonsOf("base_well"), 0);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, "exploration_village_road"));
}

TEST_F(ExplorationViewFrame, HalfwayThroughATurnTheRoomStandsAskew) {
  // The start room, turning from the north wall towards the west.
  SStateGame& s = StandAt("base_d1", 2, 3);
  s.TurnLeft();
  for (int i = 0; i < 20 && s.facing < 45; ++i) ASSERT_TRUE(driver->RunFrames(1));
  ASSERT_TRUE(s.turning);
  EXPECT_GT(s.facing, 0);
  EXPECT_LT(s.facing, 90);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "exploration_dungeon_mid_turn"));
}

TEST_F(ExplorationViewFrame, TheCryptCorridorBurnsWithTorchesUpToItsDoor) {
  // The dark crypt's corridor from its south end, looking north along the torches to the door.
  SStateGame& s = ArriveAt("base_yewcrypt_corridor", 0);
  ASSERT_STREQ(s.map->name.c_str(), "base_yewcrypt");
  ASSERT_EQ(s.cellX, 4);
  ASSERT_EQ(s.cellY, 10);
  ASSERT_NE(s.map->flags & 0x100, 0) << "a dark level";
  // The torches light their cells above the dark level's plain floor.
  EXPECT_GT(CellAt(s, 4, 8).light, CellAt(s, 4, 10).light);
  EXPECT_GT(VisiblePolygonsOf("bres_torch"), 0) << "the torches show on the walls";
  EXPECT_GT(VisiblePolygonsOf("bres_door01"), 0) << "the door closes the corridor";
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "exploration_crypt_corridor"));
}

TEST_F(ExplorationViewFrame, TheCryptHallShowsItsCreatureAndTheGoodsOnTheFloor) {
  // Inside the hall before its door, looking north at the torches on the far wall.
  SStateGame& s = ArriveAt("base_yewcrypt_hall", 0);
  ASSERT_EQ(s.cellX, 4);
  ASSERT_EQ(s.cellY, 4);
  // The wolf keeps to its place, and the goods lie on the floor outside any chest.
  const ViewCell& wolfCell = CellAt(s, 5, 1);
  ASSERT_NE(wolfCell.monster[0], 0);
  const ViewCell& pileCell = CellAt(s, 4, 2);
  ASSERT_NE(pileCell.pile, 0);
  const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
  const uint16_t wolf = s.monsterViews[wolfCell.monster[0]].image;
  const uint16_t goods = s.pilePictures[pileCell.pile].image[0];
  ASSERT_NE(goods, 0);
  int wolfDrawn = 0;
  int goodsDrawn = 0;
  for (const ViewPolygon& polygon : view.drawList.polygons) {
    if ((polygon.flags & ViewPolygon::kVisible) == 0) continue;
    if (polygon.image[0] == wolf) ++wolfDrawn;
    if (polygon.image[0] == goods) ++goodsDrawn;
  }
  EXPECT_GT(wolfDrawn, 0);
  EXPECT_GT(goodsDrawn, 0);
  // The plate before the goods lies flat on the floor: much wider than high on the screen, and
  // ending short of the goods a cell beyond it.
  const SMapObject* plate = SGame::mapObjectTable->Find("bres_plate");
  ASSERT_NE(plate, nullptr);
  SpriteBox slab;
  for (int k : {0, 1})
    if (slab.Width() == 0) slab = DrawnBoxOf(view, plate->ImageAt(k));
  const SpriteBox pile = DrawnBoxOf(view, goods);
  ASSERT_GT(slab.Width(), 0) << "the plate is drawn";
  ASSERT_GT(pile.Width(), 0) << "the goods are drawn";
  EXPECT_LT(slab.Height() * 2.5f, slab.Width());
  EXPECT_LE(pile.bottom, slab.top);
  EXPECT_GT(VisiblePolygonsOf("bres_torch"), 0);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "exploration_crypt_hall"));
}

// A drifting sky turns on ticker J: 1/64 degree every 50 ms, kept within one turn.
TEST_F(ExplorationViewFrame, TheUpdateLoopTurnsADriftingSky) {
  SStateGame& s = StartExploring();
  GoTo("base_s0804", 10, 16, 0);
  Frame(50);
  s.skyPresetFlags = 1;
  s.dungeonView.skyAngle = 0;
  Frame(200);
  EXPECT_EQ(s.dungeonView.skyAngle, 360 * 65536 - 4 * 1024);
  s.skyPresetFlags = 0;
  Frame(200);
  EXPECT_EQ(s.dungeonView.skyAngle, 360 * 65536 - 4 * 1024) << "a still sky stays";
}

}  // namespace

namespace {

class ExplorationAnimation : public OrvaneTest::SampleGameTest {};

TEST_F(ExplorationAnimation, AReloadedWindowIsLitAtOnce) {
  // In the crypt's corridor, its view records rebuilt as a loaded game rebuilds them: the load's own
  // light passes light the torches' cells, before any light tick.
  SStateGame& s = StartExploring();
  s.MoveToMapObject("base_yewcrypt_corridor", 0);
  Settle(s);
  ASSERT_STREQ(s.map->name.c_str(), "base_yewcrypt");
  auto light = [&](int32_t x, int32_t y) {
    return s.viewCells[size_t(y) * size_t(s.windowSize) + size_t(x)].light;
  };
  const uint16_t plain = light(4, 10);
  s.LoadWindow();
  EXPECT_GT(light(4, 8), light(4, 10)) << "a torch's cell outshines the plain floor";
  EXPECT_EQ(light(4, 10), plain);
}

TEST_F(ExplorationAnimation, TheCryptTorchesFlickerAsTimePasses) {
  // The torches of the dark crypt's corridor step through their three flames at the light passes.
  SStateGame& s = StartExploring();
  s.MoveToMapObject("base_yewcrypt_corridor", 0);
  s.viewRefreshRequest = true;
  Settle(s);
  game().currentState = &s;
  const SMapObject* torch = SGame::mapObjectTable->Find("bres_torch");
  ASSERT_NE(torch, nullptr);
  // The flames drawn, in the draw list's order: 1 to 3 for the torch's first to third flame.
  auto flames = [&] {
    std::vector<int> shown;
    const ViewRenderer& view = SGameContext(&game()).GetDisplay()->view;
    for (const ViewPolygon& polygon : view.drawList.polygons) {
      if ((polygon.flags & ViewPolygon::kVisible) == 0 || polygon.image[0] == 0) continue;
      for (int k = 1; k <= 3; ++k)
        if (polygon.image[0] == torch->ImageAt(k)) shown.push_back(k);
    }
    return shown;
  };
  // The first light pass sets the flames.
  std::vector<int> last;
  for (int frame = 0; frame < 30 && last.empty(); ++frame) {
    EXPECT_TRUE(driver->RunFrames(1));
    last = flames();
  }
  ASSERT_FALSE(last.empty()) << "the torches burn in view";
  // Half a second: every change moves every torch to another flame at once.
  int changes = 0;
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_TRUE(driver->RunFrames(1));
    const std::vector<int> now = flames();
    ASSERT_EQ(now.size(), last.size()) << frame;
    if (now == last) continue;
    ++changes;
    for (size_t i = 0; i < now.size(); ++i) EXPECT_NE(now[i], last[i]) << "flame " << i << " at " << frame;
    last = now;
  }
  EXPECT_GT(changes, 0) << "the flames change";
}

}  // namespace
