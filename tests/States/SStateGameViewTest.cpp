// The exploration state's first-person view records on small in-memory dungeons: connected tiles,
// floor records, sharing and refreshes, texture edges and the dungeon's fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "Core/View/ViewFloor.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjectKind9.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemList.h"
#include "States/SStateGame.h"

namespace {

// A map object that shows its first picture in the centre and on a side, as the real kinds do.
class Painted : public SMapObject {
 public:
  int FillSectionView(SMapEntry*, SMapCell*, ViewObject& view, uint16_t&) override {
    view.kind = ViewKindWallBlock;
    view.image[0] = ImageAt(0);
    return 1;
  }
  // Given its own face, it writes the entry of the side the viewer sees it on, across the face.
  void FillSideView(SMapEntry*, const SMapCell*, int side, ViewSide& record, uint16_t&) override {
    record.image[(side + 2) & 3] = ImageAt(0);
  }
};

// A door that counts the animation steps it is given, by window column.
class CountedDoor : public Painted {
 public:
  void Animate(SMapEntry*, int x, int, SMapCell*, ViewObject&, int) override { steps.push_back(x); }
  std::vector<int> steps;
};

enum Object : uint16_t {
  kWallA,
  kWallB,
  kFloorPicture,
  kBorders,
  kPond,
  kTexture,
  kDefault,
  kShelf,
  kDoor,
  kObjectCount
};

// A 35 x 35 dungeon window (r = 7) whose cells all have the default floor.
struct ViewDungeon {
  explicit ViewDungeon(int r = 7) {
    const struct {
      uint8_t kind;
      uint16_t firstPicture;
      int pictures;
    } kinds[kObjectCount] = {{5, 10, 1}, {5, 20, 1}, {2, 30, 1},  {2, 100, 47}, {3, 40, 4},
                             {1, 50, 1}, {2, 60, 1}, {17, 70, 1}, {20, 80, 1}};
    for (const auto& k : kinds) {
      std::unique_ptr<SMapObject> object = k.kind == 20
                                               ? std::unique_ptr<SMapObject>(std::make_unique<CountedDoor>())
                                               : std::make_unique<Painted>();
      object->kind = k.kind;
      for (int i = 0; i < k.pictures; ++i) object->imageIndexes.push_back(uint16_t(k.firstPicture + i));
      objects.objects.Add(std::move(object));
    }
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    auto level = std::make_unique<SDungeonMap>(nullptr, &world);
    level->name = "base_d9";
    level->AllocExploredBits();
    level->floorObject = objects.ObjectAt(kDefault);
    world.currentMap = level.get();
    world.maps.push_back(std::move(level));
    state.BuildWindowTables(r, 2 * r + 21);
    state.AllocateWindow();
    state.world = &world;
    state.map = world.currentMap;
    std::fill(std::begin(state.sectionMaps), std::end(state.sectionMaps), world.currentMap);
    state.cellX = state.cellY = r + 10;
  }
  ~ViewDungeon() { SGame::mapObjectTable = previousTable; }

  SMapCell& Cell(int x, int y) { return *state.GetCell(x, y); }
  ViewCell& View(int x, int y) { return state.viewCells[size_t(y) * size_t(state.windowSize) + size_t(x)]; }
  const ViewFloor& Floor(int x, int y) { return state.floorPool.records[View(x, y).floor]; }
  const ViewObject& Centre(int x, int y) { return state.centrePool.records[View(x, y).centreObject]; }
  const ViewSide& Side(int x, int y) { return state.sidePool.records[View(x, y).side]; }
  SMapEntry& AddEntry(uint8_t id, uint8_t flags) {
    auto entry = std::make_unique<SMapEntry>();
    entry->id = id;
    entry->flags = flags;
    world.currentMap->entries.push_back(std::move(entry));
    return *world.currentMap->entries.back();
  }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  SDungeonWorld world;
  SStateGame state;
};

TEST(SStateGameView, ConnectedTileTable) {
  std::set<int> survivors, tiles;
  for (int mask = 0; mask < 256; ++mask) {
    const int kept = SStateGame::CornerRule(mask);
    // A corner survives only with both its edges.
    for (const auto& [corner, edges] : {std::pair{2, 5}, {8, 20}, {32, 80}, {128, 65}}) {
      if ((kept & corner) != 0) {
        EXPECT_EQ(kept & edges, edges) << mask;
      }
    }
    EXPECT_EQ(kept & ~mask, 0) << mask;
    survivors.insert(kept);
    ASSERT_GE(SStateGame::TileOfMask(mask), 0) << mask;
    tiles.insert(SStateGame::TileOfMask(mask));
  }
  EXPECT_EQ(survivors.size(), 47u);
  EXPECT_EQ(tiles.size(), 47u);
  int ordinal = 0;
  for (int mask : survivors) EXPECT_EQ(SStateGame::BorderOrdinal(mask), ordinal++) << mask;
  const struct {
    int mask, tile;
  } samples[] = {{0, 15}, {255, 0}, {2, 15}, {7, 6}, {85, 31}, {253, 24}, {0xFF & ~2, 24}};
  for (const auto& s : samples) EXPECT_EQ(SStateGame::TileOfMask(s.mask), s.tile) << s.mask;
}

TEST(SStateGameView, FloorRecordsInsideAtTheEdgeAndSolid) {
  ViewDungeon d;
  // A 5 x 5 patch of a pond floor whose borders come from the second object.
  for (int y = 10; y < 15; ++y)
    for (int x = 10; x < 15; ++x) {
      d.Cell(x, y).section1Object = kPond;
      d.Cell(x, y).section1Object2 = kBorders;
    }
  d.Cell(20, 20).section1Object = kWallA;
  d.state.InvalidateView();
  // Surrounded: the pond alone.
  EXPECT_EQ(d.Floor(12, 12).image[0], 40);
  EXPECT_EQ(d.Floor(12, 12).image[1], 0);
  EXPECT_EQ(d.View(12, 12).code, 59);
  // At the west edge: the default floor below, the pond over it with the border of its mask.
  const int westEdge = SStateGame::BorderOrdinal(1 | 2 | 4 | 8 | 16);
  EXPECT_EQ(d.Floor(10, 12).image[0], 60);
  EXPECT_EQ(d.Floor(10, 12).image[1], 40);
  EXPECT_EQ(d.Floor(10, 12).mask[0], 100 + westEdge);
  EXPECT_EQ(d.View(10, 12).code, 59);
  // Solid.
  EXPECT_EQ(d.Floor(20, 20).flags & ViewFloor::kSunken, ViewFloor::kSunken);
  EXPECT_EQ(d.Floor(20, 20).image[0], 10);
  // Equal floors share one record.
  EXPECT_EQ(d.View(12, 12).floor, d.View(11, 11).floor);
  EXPECT_EQ(d.View(0, 0).floor, d.View(30, 30).floor);
}

TEST(SStateGameView, SharingPrivateCentresAndSwitchedOffEntries) {
  ViewDungeon d;
  d.Cell(5, 5).section3Object = kWallA;
  d.Cell(9, 5).section3Object = kWallA;
  // A door-like cell with an entry, and a cell whose entry is switched off.
  d.AddEntry(1, SMapEntry::kFlagReleased);
  d.AddEntry(2, 0);
  d.Cell(5, 9).section3Object = kWallA;
  d.Cell(5, 9).section3Entry = 1;
  d.Cell(9, 9).section3Object = kWallA;
  d.Cell(9, 9).section3Entry = 2;
  d.Cell(5, 9).sideObject[2] = kWallB;
  d.Cell(9, 9).sideObject[2] = kWallB;
  d.state.InvalidateView();
  EXPECT_EQ(d.View(5, 5).centreObject, d.View(9, 5).centreObject);
  EXPECT_EQ(d.Centre(5, 5).image[0], 10);
  EXPECT_NE(d.View(5, 9).centreObject, d.View(5, 5).centreObject);
  EXPECT_EQ(d.state.centrePool.shared[d.View(5, 9).centreObject], 0);
  // Switched off: empty centre, floor still drawn, and the neighbours see no wall.
  EXPECT_EQ(d.Centre(9, 9).image[0], 0);
  EXPECT_EQ(d.Floor(9, 9).image[0], 60);
  EXPECT_EQ(d.Side(9, 10).image[0], 0);
  EXPECT_EQ(d.Side(5, 10).image[0], 20);
}

TEST(SStateGameView, RefreshingASharedCellLeavesItsTwinsAlone) {
  ViewDungeon d;
  d.Cell(5, 5).section3Object = kWallA;
  d.Cell(9, 5).section3Object = kWallA;
  d.state.InvalidateView();
  const uint16_t shared = d.View(9, 5).centreObject;
  d.Cell(5, 5).section3Object = kWallB;
  d.state.ApplyCellRefresh(d.world.currentMap, 1, 5, 5, -1);
  EXPECT_EQ(d.Centre(5, 5).image[0], 20);
  EXPECT_EQ(d.View(9, 5).centreObject, shared);
  EXPECT_EQ(d.Centre(9, 5).image[0], 10);
  // A map outside the window is ignored.
  SDungeonMap other(nullptr, &d.world);
  d.Cell(9, 5).section3Object = kWallB;
  d.state.ApplyCellRefresh(&other, 1, 9, 5, -1);
  EXPECT_EQ(d.Centre(9, 5).image[0], 10);
}

TEST(SStateGameView, ASideRefreshRebuildsTheCellThatSeesIt) {
  ViewDungeon d;
  d.Cell(6, 5).section3Object = kWallA;
  d.Cell(6, 5).sideObject[3] = kWallB;  // on the wall's west face
  d.state.InvalidateView();
  EXPECT_EQ(d.Side(5, 5).image[1], 20);  // the east side of the cell west of the wall
  d.Cell(6, 5).sideObject[3] = kTexture;
  d.state.ApplyCellRefresh(d.world.currentMap, 1, 6, 5, 3);
  EXPECT_EQ(d.Side(5, 5).image[1], 50);
  // Cells that shared the old side record keep it.
  EXPECT_EQ(d.Side(5, 5).image[0], 0);
}

TEST(SStateGameView, PoolsStayWithinCapacityUnderManyRefreshes) {
  ViewDungeon d(21);
  for (int y = 0; y < d.state.windowSize; y += 2)
    for (int x = 0; x < d.state.windowSize; x += 2) d.Cell(x, y).section3Object = kWallA;
  d.state.InvalidateView();
  const size_t capacity = d.state.centrePool.records.size() - 1;
  // Each pass gives every wall a picture of its own, so shared records pile up until a rebuild.
  for (int pass = 0; pass < 10; ++pass) {
    for (int y = 0; y < d.state.windowSize; y += 2)
      for (int x = 0; x < d.state.windowSize; x += 2) {
        d.Cell(x, y).section3Object = (x + y + pass) % 2 == 0 ? kWallA : kWallB;
        d.objects.ObjectAt(kWallA)->imageIndexes[0] = uint16_t(1000 + pass * 2500 + y * 50 + x);
        d.state.ApplyCellRefresh(d.world.currentMap, 1, x, y, -1);
        ASSERT_LE(d.state.centrePool.used.size(), capacity);
        const uint16_t want = d.objects.ObjectAt(d.Cell(x, y).section3Object)->ImageAt(0);
        ASSERT_EQ(d.Centre(x, y).image[0], want);
      }
  }
}

TEST(SStateGameView, TextureEdgeVariants) {
  const struct {
    const char* neighbours;  // north, east, south, west: '.' free, 'w' wall, 't' texture
    int variant;
  } cases[] = {
      {"....", 48}, {"w..w", 52}, {"..ww", 53}, {".ww.", 54}, {"ww..", 55},
      {"w.w.", 48}, {"w.ww", 49}, {"www.", 51}, {".www", 50}, {"wwww", 48},
      {"wwtt", 56}, {"wttw", 57}, {"tttw", 48}, {"ttww", 58}, {"twwt", 59},
  };
  for (const auto& c : cases) {
    ViewDungeon d;
    const int x = 10, y = 10;
    for (int i = 0; i < 4; ++i) {
      const char kind = c.neighbours[i];
      if (kind == '.') continue;
      d.Cell(x + SStateGame::kDirectionOffsets[i][0], y + SStateGame::kDirectionOffsets[i][1])
          .section3Object = kind == 'w' ? kWallA : kTexture;
    }
    EXPECT_EQ(d.state.TextureEdgeVariant(x, y), c.variant) << c.neighbours;
  }
}

TEST(SStateGameView, DungeonFogAndTheDarkMap) {
  const struct {
    uint8_t distance;
    int32_t start, end;
  } fogs[] = {{10, 0, 1}, {100, 1, 6}, {50, 0, 3}};
  for (const auto& f : fogs) {
    ViewDungeon d;
    d.world.currentMap->fogDistance = f.distance;
    d.state.ApplySkySettings();
    EXPECT_EQ(d.state.fogStartCells, f.start);
    EXPECT_EQ(d.state.fogEndCells, f.end);
    EXPECT_EQ(d.state.dungeonView.fogEnd, f.end * 336);
    EXPECT_EQ(d.state.dungeonView.flags & 5, 0);
  }
  const struct { uint16_t light, dark; } lights[] = {{300, 236}, {256, 192}, {250, 250}};
  for (const auto& l : lights) {
    ViewDungeon d;
    d.world.currentMap->flags = 0x100;
    d.state.InvalidateView();
    d.View(3, 3).light = l.light;
    EXPECT_EQ(d.state.BuildCellView(3, 3), l.dark);
  }
}

}  // namespace

namespace {

TEST(SStateGameView, AnimatedSurfacesStepEveryRecordThatShowsThem) {
  ViewDungeon d;
  for (int x = 10; x < 15; ++x) d.Cell(x, 10).section1Object = kPond;
  d.state.InvalidateView();
  SMapObject* pond = d.objects.ObjectAt(kPond);
  SMapObject* single = d.objects.ObjectAt(kFloorPicture);
  d.state.animatedSurfaces = {pond, single};
  d.state.animatedFrames = {0, 0};
  d.state.AnimateSurfaces();
  for (int x = 10; x < 15; ++x) EXPECT_EQ(d.Floor(x, 10).image[1], 41) << x;
  EXPECT_EQ(d.Floor(20, 20).image[0], 60);
  // A frame left beyond the pictures restarts at the first.
  d.state.animatedFrames[0] = 9;
  d.state.AnimateSurfaces();
  EXPECT_EQ(d.state.animatedFrames[0], 1);
  EXPECT_EQ(d.state.animatedFrames[1], 0);
}

}  // namespace

namespace {

TEST(SStateGameView, AShelfShowsItsPileInTheSideRecordOfTheCellThatSeesIt) {
  ViewDungeon d;
  // A shelf on the west face of a wall: the cell west of the wall sees it under its east side.
  d.Cell(6, 5).section3Object = kWallA;
  d.Cell(6, 5).sideObject[3] = kShelf;
  d.Cell(6, 5).sideEntry[3] = 1;
  d.AddEntry(1, SMapEntry::kFlagReleased).pileId = 3;
  auto pile = std::make_unique<SItemList>();
  pile->id = 3;
  SItemList& shelved = *pile;
  d.world.currentMap->itemPiles.push_back(std::move(pile));
  d.state.InvalidateView();
  ASSERT_NE(shelved.viewNumber, 0);
  EXPECT_EQ(d.Side(5, 5).shelf[1] & 0x0FFF, shelved.viewNumber);
  EXPECT_EQ(d.Side(5, 5).image[1], 70);
  EXPECT_EQ(d.state.sidePool.shared[d.View(5, 5).side], 0) << "a side with an entry is the cell's own";
  // Past the last view number the pile stays undrawn; nothing stops.
  shelved.viewNumber = 0;
  d.state.pileViewCounter = SStateGame::kViewRecords;
  d.state.ApplyCellRefresh(d.world.currentMap, 1, 6, 5, 3);
  EXPECT_EQ(d.Side(5, 5).shelf[1] & 0x0FFF, 0);
  EXPECT_EQ(d.Side(5, 5).image[1], 70);
}

TEST(SStateGameView, ATorchOnAWallFaceShowsOnTheSideOfTheCellBeforeIt) {
  // A real torch on each face of a wall block in turn: the open cell before that face sees it on
  // its own side toward the wall, placed against that side's edge.
  const struct { int face, x, y, seen; } cases[] = {{0, 6, 5, 2}, {1, 7, 6, 3}, {2, 6, 7, 0}, {3, 5, 6, 1}};
  for (const auto& c : cases) {
    ViewDungeon d;
    auto torch = std::make_unique<SMapObjectKind9>();
    torch->kind = 9;
    for (uint16_t i = 0; i < 16; ++i) torch->imageIndexes.push_back(uint16_t(200 + i));
    d.objects.objects.Add(std::move(torch));
    d.Cell(6, 6).section3Object = kWallA;
    d.Cell(6, 6).sideObject[c.face] = kObjectCount;
    d.state.InvalidateView();
    const ViewSide& side = d.Side(c.x, c.y);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(side.image[k], k == c.seen ? 200 : 0) << c.face << " " << k;
    EXPECT_EQ(side.code[c.seen], 42 + c.seen) << c.face;
  }
}

TEST(SStateGameView, DoorsAnimateOnlyWithinTheDrawDistance) {
  ViewDungeon d;
  const int r = d.state.radius;
  for (int x : {d.state.cellX - 1, d.state.cellX + r, d.state.cellX + r + 1})
    d.Cell(x, d.state.cellY).section3Object = kDoor;
  d.Cell(d.state.cellX, d.state.cellY + r + 1).section3Object = kDoor;
  d.state.InvalidateView();
  auto& door = static_cast<CountedDoor&>(*d.objects.ObjectAt(kDoor));
  d.state.AnimateDoors();
  EXPECT_EQ(door.steps, (std::vector<int>{d.state.cellX - 1, d.state.cellX + r}));
  // Closer, the far door takes its steps again.
  door.steps.clear();
  d.state.cellX += 1;
  d.state.AnimateDoors();
  EXPECT_EQ(door.steps.size(), 3u);
}

}  // namespace
