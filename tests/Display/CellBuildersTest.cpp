#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/View/ViewCell.h"
#include "Core/View/ViewFloor.h"
#include "Core/View/ViewItemPile.h"
#include "Core/View/ViewMonster.h"
#include "Core/View/ViewObject.h"
#include "Core/View/ViewSide.h"
#include "Core/View/ViewUpperCell.h"
#include "Display/Display.h"
#include "Display/View/SDungeonView.h"
#include "Display/View/TerrainModel.h"
#include "Display/ViewUnit.h"
#include "Game/SMediaObject.h"
#include "Game/SRawBitmap.h"
#include "support/DisplayDriverRecording.h"

namespace {

constexpr int kGrid = 5;

std::vector<uint16_t> MakeRaw(int w, int h) {
  const size_t pixelBytes = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint16_t> words(4 + (pixelBytes + 1) / 2 + 2, 0);
  auto* raw = reinterpret_cast<SRawBitmap*>(words.data());
  raw->width = static_cast<uint16_t>(w);
  raw->height = static_cast<uint16_t>(h);
  return words;
}

enum Image : uint16_t {
  kWall = 1,
  kFloor,
  kLayer,
  kMask,
  kSprite,  // 100 x 120: stands below the storey line
  kTall,    // 100 x 300: crosses the storey line
  kSmall,   // 40 x 40
  kFrame,   // 224 x 150: lower than a storey
  kLeaf,    // 186 x 138
  kSide,    // 14 x 180
  kBanner,  // 120 x 180
  kImageCount
};

// A 5 x 5 grid of open cells with a plain floor, seen by a player in the middle of the bottom row
// facing north; each test adds what it needs and calls one builder.
struct CellBuilders : ::testing::Test {
  Display display{nullptr, &DisplayDriverRecording::Make};
  SDungeonView view;
  std::vector<std::vector<uint16_t>> raws;
  std::vector<std::unique_ptr<SMediaObject>> media;
  std::vector<SMediaObject*> images{nullptr};
  std::vector<SRawBitmap*> rawTable{nullptr};
  std::vector<int16_t> feet = std::vector<int16_t>(kImageCount, 0);
  std::vector<ViewCell> cells = std::vector<ViewCell>(kGrid * kGrid);
  std::vector<ViewUpperCell> upper = std::vector<ViewUpperCell>(kGrid * kGrid);
  std::vector<ViewFloor> floors = std::vector<ViewFloor>(3);
  std::vector<ViewObject> objects = std::vector<ViewObject>(1);
  std::vector<ViewSide> sides = std::vector<ViewSide>(1);
  std::vector<ViewItemPile> piles = std::vector<ViewItemPile>(1);
  std::vector<ViewMonster> monsters = std::vector<ViewMonster>(1);
  std::vector<uint16_t> special = MakeRaw(48, 32);
  std::vector<uint16_t> special2 = MakeRaw(20, 60);

  CellBuilders() {
    const int sizes[][2] = {{64, 64}, {64, 64},   {32, 32},   {32, 32},  {100, 120}, {100, 300},
                            {40, 40}, {224, 150}, {186, 138}, {14, 180}, {120, 180}};
    for (const auto& size : sizes) {
      raws.push_back(MakeRaw(size[0], size[1]));
      media.push_back(std::make_unique<SMediaObject>());
      auto* raw = reinterpret_cast<SRawBitmap*>(raws.back().data());
      media.back()->rawBitmap = raw;
      images.push_back(media.back().get());
      rawTable.push_back(raw);
    }
    floors[1].image[0] = kFloor;
    floors[2].image[0] = kWall;
    floors[2].flags = ViewFloor::kSunken;
    for (ViewCell& cell : cells) {
      cell.floor = 1;
      cell.light = 256;
    }
    view.images = images.data();
    view.rawBitmaps = rawTable.data();
    view.footOffsets = feet.data();
    view.gridWidth = kGrid;
    view.gridHeight = kGrid;
    view.viewWidth = 380;
    view.viewHeight = 240;
    view.fogEnd = 8 * 336;
    view.ceilingImage = kFloor;
    view.polygonPicture = reinterpret_cast<SRawBitmap*>(special.data());
    view.effectPicture = reinterpret_cast<SRawBitmap*>(special2.data());
    Publish();
    display.dungeonView = &view;
    display.view.camera.SetViewWidth(0);
    static_cast<DisplayDriverRecording*>(display.driver.get())->CreateDevice(nullptr);
    Place(2, 4, 0);
  }

  void Publish() {
    view.cells = cells.data();
    view.upperCells = upper.data();
    view.floors = floors.data();
    view.objects = objects.data();
    view.sides = sides.data();
    view.itemPiles = piles.data();
    view.monsters = monsters.data();
  }

  // The player in the middle of a cell; the frame's camera set up and its list emptied.
  void Place(int column, int row, int facingDegrees) {
    view.playerX = column * kUnit + kUnit / 2;
    view.playerY = row * kUnit + kUnit / 2;
    view.facing = facingDegrees * kUnit;
    Publish();
    display.view.SetUpViewDepths();
    display.view.SetUpCamera();
    display.view.drawList.Clear();
  }

  ViewCell& Cell(int column, int row) { return cells[static_cast<size_t>(column + row * kGrid)]; }
  ViewUpperCell& Upper(int column, int row) { return upper[static_cast<size_t>(column + row * kGrid)]; }
  uint16_t Add(const ViewObject& object) {
    objects.push_back(object);
    Publish();
    return static_cast<uint16_t>(objects.size() - 1);
  }
  uint16_t AddSide(const ViewSide& side) {
    sides.push_back(side);
    Publish();
    return static_cast<uint16_t>(sides.size() - 1);
  }
  static ViewObject Object(uint8_t kind, uint16_t image0 = 0) {
    ViewObject object{};
    object.kind = kind;
    object.image[0] = image0;
    return object;
  }

  size_t Count() const { return display.view.drawList.polygons.size(); }
  const ViewPolygon& Polygon(size_t i) const { return display.view.drawList.polygons[i]; }
  const ViewSortKey& Key(size_t i) const { return display.view.drawList.sortKeys[i]; }
  const ViewPoint& Point(size_t i, int k) const {
    return display.view.drawList.positionStore[static_cast<size_t>(Polygon(i).firstPosition + k)];
  }
  const ViewTexCoord& Uv(size_t i, int k) const {
    return display.view.drawList.texCoordStore[static_cast<size_t>(Polygon(i).firstTexCoord + k)];
  }
  float Shade(size_t i, int k) const {
    return display.view.drawList.shadeStore[static_cast<size_t>(Polygon(i).firstShade + k)];
  }
  // Screen row of a camera-space height at a depth.
  float Row(float height, float depth) const {
    return -display.view.camera.projOffsetY - height * display.view.camera.focalLength / depth;
  }
  int Index(int column, int row) const { return column + row * kGrid; }
};

TEST_F(CellBuilders, CellsOutsideTheGridGetFlatFillsAndTheDispatchSkipsOtherKinds) {
  display.view.BuildCell(-1, 2);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Polygon(0).drawMode, 0);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kFloor);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kCeiling);
  EXPECT_EQ(Key(0).tie, 0);
  EXPECT_TRUE(display.view.drawList.texCoordStore.empty());
  EXPECT_TRUE(display.view.drawList.shadeStore.empty());
  // Sort depths come from the projected points.
  float nearest = Point(0, 0).z;
  for (int k = 1; k < Polygon(0).pointCount; ++k) nearest = std::min(nearest, Point(0, k).z);
  EXPECT_FLOAT_EQ(Key(0).nearDepth, nearest);

  view.flags = 1;
  Place(2, 4, 0);
  display.view.BuildCell(kGrid, 2);
  EXPECT_EQ(Count(), 1u);

  // Wall blocks, decals, bridges and terrain draw nothing as centre objects; unknown kinds neither.
  for (uint8_t kind : {0, 2, 6, 8, 11, 14, 200}) {
    Cell(2, 2).centreObject = Add(Object(kind, kSmall));
    Place(2, 4, 0);
    display.view.BuildCentreObject(2, 2);
    EXPECT_EQ(Count(), 0u) << int(kind);
  }
  Upper(2, 2).upperObject = Add(Object(ViewKindStanding, kSmall));
  display.view.BuildUpperObject(2, 2);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(CellBuilders, WallMaskComesFromCentreAndUpperObjects) {
  const uint16_t block = Add(Object(ViewKindWallBlock, kWall));
  const uint16_t terrain = Add(Object(ViewKindTerrain, kWall));
  Cell(0, 0).centreObject = block;
  Upper(1, 0).upperObject = block;
  Cell(2, 0).centreObject = block;
  Upper(2, 0).upperObject = block;
  Cell(3, 0).centreObject = terrain;
  EXPECT_EQ(display.view.GetCellKind2Mask(Index(0, 0)), 1);
  EXPECT_EQ(display.view.GetCellKind2Mask(Index(1, 0)), 2);
  EXPECT_EQ(display.view.GetCellKind2Mask(Index(2, 0)), 3);
  EXPECT_EQ(display.view.GetCellKind2Mask(Index(3, 0)), 0);
}

TEST_F(CellBuilders, FloorDrawModeFollowsItsLayersAndDecal) {
  const uint16_t decal = Add(Object(ViewKindFloorDecal, kSmall));
  struct Case {
    uint16_t layer1;
    uint16_t layer2;
    bool decal;
    int8_t mode;
    uint16_t image1;
    uint16_t image2;
  };
  const Case cases[] = {
      {0, 0, false, 1, 0, 0},
      {0, 0, true, 4, kSmall, 0},
      {kLayer, 0, false, 2, kLayer, 0},
      {kLayer, 0, true, 5, kLayer, kSmall},
      {kLayer, kFloor, false, 3, kLayer, kFloor},
      {kLayer, kFloor, true, 3, kLayer, kFloor},  // three layers leave no room for a decal
  };
  for (const Case& c : cases) {
    floors[1].image[1] = c.layer1;
    floors[1].image[2] = c.layer2;
    floors[1].mask[0] = kMask;
    Cell(2, 2).centreObject = c.decal ? decal : 0;
    Place(2, 4, 0);
    display.view.BuildFloor(2, 2);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Polygon(0).drawMode, c.mode);
    EXPECT_EQ(Polygon(0).image[0], kFloor);
    EXPECT_EQ(Polygon(0).image[1], c.image1);
    EXPECT_EQ(Polygon(0).image[2], c.image2);
    EXPECT_EQ(Polygon(0).mask[0], (c.mode == 1 || c.mode == 4) ? 0 : kMask);
    EXPECT_EQ(Key(0).sortClass, ViewSortKey::kFloor);
    EXPECT_EQ(Key(0).tie, Index(2, 2));
  }
  // The floor lies at level 2 with u along x and v along z: its far-left corner is NW.
  EXPECT_EQ(Polygon(0).pointCount, 4);
  EXPECT_FLOAT_EQ(Uv(0, 0).u, 0.0f);
  EXPECT_FLOAT_EQ(Uv(0, 0).v, 0.0f);
  EXPECT_LT(Point(0, 0).x, Point(0, 1).x);
  EXPECT_NEAR(Point(0, 0).y, Row(display.view.camera.levelHeights[2], Point(0, 0).z), 1e-3);

  // Terrain in the cell and a solid lower storey take the floor away.
  Cell(2, 2).centreObject = Add(Object(ViewKindTerrain, kWall));
  Place(2, 4, 0);
  display.view.BuildFloor(2, 2);
  Cell(2, 2).centreObject = Add(Object(ViewKindWallBlock, kWall));
  display.view.BuildFloor(2, 2);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(CellBuilders, PitShowsTheBandsTurnedToTheViewerAndAFlatBottom) {
  Cell(2, 2).floor = 2;
  display.view.BuildFloor(2, 2);
  // North, west and east walls in two bands each; the south wall is seen from behind.
  ASSERT_EQ(Count(), 7u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Polygon(i).drawMode, 8);
    EXPECT_EQ(Key(i).sortClass, ViewSortKey::kPit);
    EXPECT_EQ(Polygon(i).image[0], kWall);
  }
  // The upper band fades to 0.7629 at level 1 with deepFarFill; the lower band from there to 0.
  const ViewCamera& camera = display.view.camera;
  const float range = camera.fogEndDepth - camera.fogStartDepth;
  EXPECT_NEAR(Shade(0, 0), (camera.fogEndDepth - Point(0, 0).z) / range, 1e-5);
  EXPECT_NEAR(Shade(0, 2), (camera.fogEndDepth - Point(0, 2).z) * 0.7629f / range, 1e-5);
  EXPECT_NEAR(Shade(1, 0), (camera.fogEndDepth - Point(1, 0).z) * 0.7629f / range, 1e-5);
  EXPECT_FLOAT_EQ(Shade(1, 2), 0.0f);
  EXPECT_EQ(Polygon(6).drawMode, 0);
  EXPECT_EQ(Key(6).sortClass, ViewSortKey::kPit);
  EXPECT_EQ(Key(6).tie, 0);

  // Sunken neighbours on all sides leave only the bottom.
  for (auto [c, r] : {std::pair{2, 1}, {1, 2}, {3, 2}, {2, 3}}) Cell(c, r).floor = 2;
  Place(2, 4, 0);
  display.view.BuildFloor(2, 2);
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Polygon(0).drawMode, 0);

  // On the grid's border the band is built whatever lies beyond.
  Cell(0, 2).floor = 2;
  Place(0, 4, 0);
  display.view.BuildFloor(0, 2);
  size_t bands = 0;
  for (size_t i = 0; i < Count(); ++i) bands += Polygon(i).drawMode == 8 ? 1 : 0;
  EXPECT_EQ(bands, 4u);  // north and west in two bands; the east neighbour (1, 2) is sunken
}

TEST_F(CellBuilders, CeilingDependsOnTheWallMaskAndTheSky) {
  ViewObject upperBlock = Object(ViewKindWallBlock, kWall);
  upperBlock.image[2] = kSmall;
  const uint16_t upperBlockIndex = Add(upperBlock);
  const uint16_t lowerBlock = Add(Object(ViewKindWallBlock, kWall));
  ViewObject upperTerrain = Object(ViewKindTerrain, kLayer);
  const uint16_t terrain = Add(upperTerrain);
  struct Case {
    bool openSky;
    uint16_t centre;
    uint16_t upperObject;
    size_t count;
    uint16_t image;
    int8_t sortClass;
    int level;
  };
  const Case cases[] = {
      {false, 0, 0, 1, kFloor, ViewSortKey::kCeiling, 4},
      {true, 0, 0, 0, 0, 0, 0},
      {true, 0, upperBlockIndex, 1, kSmall, ViewSortKey::kLower, 3},
      {false, lowerBlock, 0, 1, kFloor, ViewSortKey::kCeiling, 4},
      {false, lowerBlock, upperBlockIndex, 0, 0, 0, 0},
      {true, 0, terrain, 1, kLayer, ViewSortKey::kLower, 3},
  };
  for (const Case& c : cases) {
    view.flags = c.openSky ? 1 : 0;
    Cell(2, 2).centreObject = c.centre;
    Upper(2, 2).upperObject = c.upperObject;
    Place(2, 4, 0);
    display.view.BuildCeiling(2, 2);
    ASSERT_EQ(Count(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(Polygon(0).drawMode, 6);
    EXPECT_EQ(Polygon(0).image[0], c.image);
    EXPECT_EQ(Key(0).sortClass, c.sortClass);
    EXPECT_NEAR(Point(0, 0).y, Row(display.view.camera.levelHeights[c.level], Point(0, 0).z), 1e-3);
  }
}

TEST_F(CellBuilders, WallBlockFacesTheOpenSideWithOverlayAndNeighbourLight) {
  const uint16_t block = Add(Object(ViewKindWallBlock, kWall));
  Cell(2, 1).centreObject = block;
  Cell(2, 2).light = 128;
  display.view.BuildWallBlock(2, 1);
  // Only the south face looks at a viewer standing south of the block.
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Polygon(0).drawMode, 7);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);
  EXPECT_EQ(Key(0).tie, Index(2, 1));
  // The face takes the light of the cell in front: half the shade of a fully lit one.
  const float shade = Shade(0, 0);
  Cell(2, 2).light = 256;
  Place(2, 4, 0);
  display.view.BuildWallBlock(2, 1);
  EXPECT_NEAR(Shade(0, 0), 2.0f * shade, 1e-5);

  // A painted overlay of the front cell's north side; a non-negative position is a sprite instead.
  ViewSide side{};
  side.overlayPosition[0] = -1;
  side.overlayImage[0] = kSmall;
  Cell(2, 2).side = AddSide(side);
  Place(2, 4, 0);
  display.view.BuildWallBlock(2, 1);
  EXPECT_EQ(Polygon(0).drawMode, 9);
  EXPECT_EQ(Polygon(0).image[1], kSmall);
  sides.back().overlayPosition[0] = 0x21;
  Place(2, 4, 0);
  display.view.BuildWallBlock(2, 1);
  EXPECT_EQ(Polygon(0).drawMode, 7);
  // A painted overlay without a picture: the face keeps its wall texture alone (with none for the
  // second texture it could not be drawn at all).
  sides.back().overlayPosition[0] = -1;
  sides.back().overlayImage[0] = 0;
  Place(2, 4, 0);
  display.view.BuildWallBlock(2, 1);
  EXPECT_EQ(Polygon(0).drawMode, 7);
  EXPECT_EQ(Polygon(0).image[1], 0);

  // A neighbouring block hides the face between them; an upper block adds its own face, class 5.
  Cell(2, 2).centreObject = block;
  Place(2, 4, 0);
  display.view.BuildWallBlock(2, 1);
  EXPECT_EQ(Count(), 0u);
  Cell(2, 2).centreObject = 0;
  Upper(2, 1).upperObject = block;
  Upper(2, 2).upperLight = 64;
  Place(2, 4, 0);
  display.view.BuildWallBlock(2, 1);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kUpper);

  // On the grid's border a face takes its own cell's light.
  Cell(0, 2).centreObject = block;
  Cell(0, 2).light = 32;
  Place(1, 2, 90);
  display.view.BuildWallBlock(0, 2);
  ASSERT_EQ(Count(), 1u);  // its east face
}

TEST_F(CellBuilders, TerrainModelTableHasItsFacesAndMitres) {
  const struct {
    int number;
    int faces;
  } counts[] = {{0, 0},  {16, 0}, {1, 1},  {15, 4}, {17, 2}, {31, 8}, {32, 4}, {35, 5}, {47, 5},
                {48, 1}, {51, 1}, {52, 2}, {55, 2}, {56, 2}, {59, 2}, {60, 0}, {-1, 0}};
  for (const auto& c : counts) EXPECT_EQ(TerrainModel::Get(c.number).faceCount, c.faces) << c.number;

  // Model 3: banks north and west meet in a mitre at the north-west corner.
  const TerrainModel& model = TerrainModel::Get(3);
  const TerrainModel::Face& north = model.faces[0];
  EXPECT_FLOAT_EQ(north.corners[0].x, 0.0f);  // start NW at the foot
  EXPECT_FLOAT_EQ(north.corners[0].v, 0.48804f);
  EXPECT_FLOAT_EQ(north.corners[2].x, 1.0f);  // end-side top on the east edge: not mitred
  EXPECT_FLOAT_EQ(north.corners[2].z, 0.29785f);
  EXPECT_FLOAT_EQ(north.corners[3].x, 0.29785f);  // start-side top mitred against the west bank
  EXPECT_FLOAT_EQ(north.corners[3].u, 0.70239f);
  EXPECT_FLOAT_EQ(north.corners[3].h, 0.38672f);

  // A ramp rising north: the north corners high, texture (0, 0) at NW.
  const TerrainModel::Face& ramp = TerrainModel::Get(48).faces[0];
  EXPECT_FLOAT_EQ(ramp.corners[0].h, 0.71387f);
  EXPECT_FLOAT_EQ(ramp.corners[2].h, 0.0f);
  EXPECT_FLOAT_EQ(ramp.corners[2].x, 1.0f);
  EXPECT_FLOAT_EQ(ramp.corners[2].z, 1.0f);
}

TEST_F(CellBuilders, TerrainModelPicksItsBaseByTheRules) {
  ViewObject terrain = Object(ViewKindTerrain, kLayer);
  terrain.image[1] = kSmall;
  terrain.mode = 48;
  Cell(2, 2).centreObject = Add(terrain);
  display.view.BuildTerrainModel(2, 2);
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Polygon(0).drawMode, 10);
  EXPECT_EQ(Polygon(0).image[0], kLayer);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kTerrain);

  // A lower block without a top of its own carries the upper terrain piece at level 3.
  Cell(2, 2).centreObject = Add(Object(ViewKindWallBlock, kWall));
  Upper(2, 2).upperObject = Add(terrain);
  Place(2, 4, 0);
  display.view.BuildTerrainModel(2, 2);
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Polygon(0).image[0], kSmall);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kUpper);

  terrain.mode = 16;
  Cell(2, 2).centreObject = Add(terrain);
  Upper(2, 2).upperObject = 0;
  Place(2, 4, 0);
  display.view.BuildTerrainModel(2, 2);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(CellBuilders, StandingSpriteIsPlacedOnItsAnchorAndSplitAtTheStoreyLine) {
  ViewObject object = Object(ViewKindStanding, kSprite);
  object.x[0] = 0x8000;
  object.y[0] = 0x8000;
  object.image[1] = kSmall;
  object.x[1] = 10;
  object.y[1] = static_cast<uint16_t>(-20);
  Cell(2, 2).centreObject = Add(object);
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 2u);
  const ViewCamera& camera = display.view.camera;
  const float z = camera.cameraPos[1] - 2.5f;
  const float s = (camera.focalDistance + 0.5f) * 380.0f / camera.viewWidth / z;
  EXPECT_EQ(Polygon(0).drawMode, 11);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);
  EXPECT_NEAR(Point(0, 0).x, 190.0f - 50.0f * s, 1e-3);
  EXPECT_NEAR(Point(0, 2).x, 190.0f + 50.0f * s, 1e-3);
  EXPECT_NEAR(Point(0, 2).y, Row(camera.levelHeights[2], z), 1e-3);
  EXPECT_NEAR(Point(0, 0).y, Row(camera.levelHeights[2], z) - 120.0f * s, 1e-3);
  EXPECT_FLOAT_EQ(Key(0).farDepth, z);
  // The element sits in the parent's frame, one nudge nearer.
  EXPECT_NEAR(Point(1, 0).x, Point(0, 0).x + 10.0f * s, 1e-3);
  EXPECT_NEAR(Point(1, 0).y, Point(0, 0).y - 20.0f * s, 1e-3);
  EXPECT_FLOAT_EQ(Key(1).farDepth, z - 1.0f / 1024.0f);

  // A tall sprite is cut at the storey line: the lower part first with class 3, then class 5.
  objects.back().image[0] = kTall;
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  ASSERT_GE(Count(), 2u);
  const float line = Row(camera.levelHeights[3], z);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);
  EXPECT_NEAR(Point(0, 0).y, line, 1e-3);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kUpper);
  EXPECT_NEAR(Point(1, 2).y, line, 1e-3);
  EXPECT_NEAR(Uv(0, 0).v, Uv(1, 2).v, 1e-6);
  EXPECT_NEAR(Uv(0, 0).v, (line - Point(1, 0).y) / (Point(0, 2).y - Point(1, 0).y), 1e-5);

  // Under an upper terrain piece it is never split.
  Upper(2, 2).upperObject = Add(Object(ViewKindTerrain, kWall));
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kUpper);  // the attached element is split on its own
  EXPECT_EQ(Polygon(0).pointCount, 4);
  EXPECT_LT(Point(0, 0).y, line);

  // Culled by depth: neither the picture nor its elements.
  Upper(2, 2).upperObject = 0;
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 0);
  objects.back().y[0] = 0xFFFF;
  Cell(2, 3).centreObject = static_cast<uint16_t>(objects.size() - 1);
  display.view.BuildCentreObject(2, 3);  // the anchor lies behind the sprite near depth
  EXPECT_EQ(Count(), 0u);
}

// A sprite's picture name may carry a size factor: a smaller goblin, a larger blood mark; a name
// without one keeps the picture's size.
TEST_F(CellBuilders, StandingSpritesTakeTheSizeFactorOfTheirPictureName) {
  ViewObject object = Object(ViewKindStanding, kSprite);
  object.x[0] = 0x8000;
  object.y[0] = 0x8000;
  Cell(2, 2).centreObject = Add(object);
  const struct {
    const char* name;
    float factor;
  } cases[] = {{nullptr, 1.0f},         {"bres_wolf0", 1.0f},           {"bres_goblin-hurt", 0.8f},
               {"bres_flower06", 0.4f}, {"bres_villagem-step3", 0.95f}, {"bres_bleed02", 1.2f}};
  for (const auto& c : cases) {
    media[kSprite - 1]->name = c.name;
    Place(2, 4, 0);
    display.view.BuildCentreObject(2, 2);
    ASSERT_GE(Count(), 1u) << (c.name != nullptr ? c.name : "no name");
    const ViewCamera& camera = display.view.camera;
    const float z = camera.cameraPos[1] - 2.5f;
    const float s = (camera.focalDistance + 0.5f) * 380.0f / camera.viewWidth / z;
    EXPECT_NEAR(Point(0, 2).x - Point(0, 0).x, 100.0f * s * c.factor, 1e-3)
        << (c.name != nullptr ? c.name : "");
  }
  media[kSprite - 1]->name = nullptr;
}

TEST_F(CellBuilders, HangingObjectHangsFromTheCeilingOfItsStorey) {
  ViewObject object = Object(ViewKindHanging, kTall);
  object.x[0] = 0x8000;
  object.y[0] = 0x8000;
  Cell(2, 2).centreObject = Add(object);
  ViewObject upperBlock = Object(ViewKindWallBlock, kWall);
  Upper(2, 2).upperObject = Add(upperBlock);
  display.view.BuildCentreObject(2, 2);
  const float z = display.view.camera.cameraPos[1] - 2.5f;
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);
  EXPECT_NEAR(Point(0, 0).y, Row(display.view.camera.levelHeights[3], z), 1e-3);

  // In an open two-storey cell it hangs from level 4 and is split.
  Upper(2, 2).upperObject = 0;
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 2u);
  EXPECT_NEAR(Point(1, 0).y, Row(display.view.camera.levelHeights[4], z), 1e-3);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kUpper);
}

// A decoration of a group hangs from the ceiling when its picture's name is one of the hanging
// sprites, matched exactly.
TEST_F(CellBuilders, DecorationsNamedAsHangingSpritesHang) {
  ViewObject group = Object(ViewKindDecorations, kSmall);
  group.image[1] = kSprite;
  for (int i = 0; i < 2; ++i) {
    group.x[i] = 0x8000;
    group.y[i] = 0x8000;
  }
  Cell(2, 2).centreObject = Add(group);
  ViewObject upperBlock = Object(ViewKindWallBlock, kWall);
  Upper(2, 2).upperObject = Add(upperBlock);
  const float z = display.view.camera.cameraPos[1] - 2.5f;
  media[kSmall - 1]->name = "bres_rope";
  media[kSprite - 1]->name = "bres_ropes";
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 2u);
  // The rope's top at the ceiling of the lower storey; the other stands on the floor.
  EXPECT_NEAR(Point(0, 0).y, Row(display.view.camera.levelHeights[3], z), 1e-3);
  EXPECT_GT(Point(1, 2).y, Row(display.view.camera.levelHeights[2], z) - 1e-3);
  EXPECT_LT(Point(1, 0).y, Point(1, 2).y);
  media[kSmall - 1]->name = nullptr;
  media[kSprite - 1]->name = nullptr;
}

TEST_F(CellBuilders, CornerSpritesMirrorTheCopiesLeftOfTheSightLine) {
  Cell(2, 1).centreObject = Add(Object(ViewKindCornerSprites, kSmall));
  struct Case {
    int column;
    int facing;
    uint32_t mirrored;  // bit i for copy i
  };
  // Facing north from the same column: copies 0 and 3 (the western ones) are mirrored; from the
  // east of the cell all are. 45 degrees already takes the dy rule, 315 still the dx rule.
  const Case cases[] = {{2, 0, 0x9}, {3, 0, 0xF}, {1, 0, 0x0}, {2, 45, 0x0}, {3, 315, 0xF}};
  for (const Case& c : cases) {
    Place(c.column, 4, c.facing);
    display.view.BuildCentreObject(2, 1);
    ASSERT_EQ(Count(), 4u) << c.facing;
    for (size_t i = 0; i < 4; ++i) {
      const bool mirrored = Uv(i, 0).u == 1.0f;
      EXPECT_EQ(mirrored, ((c.mirrored >> i) & 1u) != 0) << c.column << " " << c.facing << " copy " << i;
      EXPECT_EQ(Key(i).sortClass, ViewSortKey::kLower);
    }
  }
}

TEST_F(CellBuilders, DoorLeavesFollowTheirOpeningMode) {
  ViewObject door = Object(ViewKindDoor);
  door.image[3] = kFrame;
  door.image[1] = kLeaf;
  door.x[1] = 19;
  door.y[1] = 22;
  door.image[4] = kSmall;
  Cell(2, 2).centreObject = Add(door);

  // Closed, splitting in the middle without a second picture: frame, two halves meeting, fitting.
  objects.back().mode = 2;
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Polygon(i).drawMode, 14);
  EXPECT_EQ(Polygon(1).image[0], kLeaf);
  EXPECT_EQ(Polygon(2).image[0], kLeaf);
  EXPECT_NEAR(Point(1, 1).x, Point(2, 0).x, 1e-3);  // the halves meet
  EXPECT_FLOAT_EQ(Uv(1, 1).u, 0.5f);
  const float k = Key(0).farDepth;
  EXPECT_NEAR(Key(1).farDepth, k + 2.0f / 1024.0f, 1e-6);
  EXPECT_NEAR(Key(2).farDepth, k + 1.0f / 1024.0f, 1e-6);
  EXPECT_NEAR(Key(3).farDepth, k - 1.0f / 1024.0f, 1e-6);
  // The frame stands in the middle of the cell (inset about half a cell for a 224-unit frame).
  const float d = display.view.camera.focalDistance;
  const float inset = 336.0f * d / 224.0f - d;
  EXPECT_NEAR(k, display.view.camera.cameraPos[1] - 3.0f + inset - 1.0f / 256.0f, 1e-4);

  // Fully open: no leaf. Half open sliding: the leaf's right end moves left, its u starts at p.
  objects.back().mode = static_cast<uint8_t>(63 << 2 | 3);
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  EXPECT_EQ(Count(), 2u);
  objects.back().mode = static_cast<uint8_t>(21 << 2 | 3);
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 3u);
  EXPECT_NEAR(Uv(1, 0).u, 21.0f / 63.0f, 1e-6);

  // Sinking: the top comes down and the bottom v shrinks. Bright leaves: flag bit 0, shade 0.
  objects.back().mode = static_cast<uint8_t>(21 << 2 | 0);
  objects.back().height = 1;
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 3u);
  EXPECT_NEAR(Uv(1, 2).v, 1.0f - 21.0f / 63.0f, 1e-6);
  EXPECT_EQ(Polygon(1).flags & ViewPolygon::kOwnLight, ViewPolygon::kOwnLight);
  EXPECT_FLOAT_EQ(Shade(1, 0), 0.0f);
  EXPECT_EQ(Polygon(0).flags, 0u);
  EXPECT_GT(Shade(0, 0), 0.0f);
}

TEST_F(CellBuilders, DoorPassageRunsEastWestBetweenBlocksNorthAndSouth) {
  ViewObject door = Object(ViewKindDoor);
  door.image[3] = kFrame;
  Cell(2, 2).centreObject = Add(door);
  const uint16_t block = Add(Object(ViewKindWallBlock, kWall));
  Cell(2, 1).centreObject = block;
  Cell(2, 3).centreObject = block;
  Place(4, 2, 90);  // east of the door, looking west
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 1u);
  // The plane x = M seen from the east: its depth is the same at both ends.
  EXPECT_NEAR(Point(0, 0).z, Point(0, 1).z, 1e-4);
  EXPECT_LT(Point(0, 0).x, Point(0, 1).x);
}

TEST_F(CellBuilders, WallPanelsAndCrossPanels) {
  ViewObject panels = Object(ViewKindWallPanels, kBanner);
  panels.image[1] = kSmall;
  Cell(2, 2).centreObject = Add(panels);
  display.view.BuildCentreObject(2, 2);
  // Both walls, each with its element; never split, class 3.
  ASSERT_EQ(Count(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Key(i).sortClass, ViewSortKey::kLower);
  EXPECT_NEAR(Key(1).farDepth, Key(0).farDepth - 1.0f / 1024.0f, 1e-6);

  ViewObject sheet = Object(ViewKindCrossPanel, kBanner);
  sheet.mode = 1;
  Cell(2, 2).centreObject = Add(sheet);
  Place(2, 4, 0);
  display.view.BuildCentreObject(2, 2);
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Polygon(0).drawMode, 14);
  // The plane z = 0.5 + 0.3046875 lies across the cell; its sort depth is nudged by 5/512.
  EXPECT_NEAR(Key(0).farDepth, display.view.camera.cameraPos[1] - 2.0f - 0.8046875f - 5.0f / 512.0f, 1e-4);
  EXPECT_LT(Point(0, 0).x, Point(0, 1).x);

  ViewObject bridge = Object(ViewKindBridge, kBanner);
  Upper(2, 2).upperObject = Add(bridge);
  Upper(2, 2).upperLight = 100;
  Place(2, 4, 0);
  display.view.BuildUpperObject(2, 2);
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kUpper);
}

TEST_F(CellBuilders, SideDecorationsFrontalGrazingAndStandingOut) {
  auto packed = [](int x, int z, int y) {
    return static_cast<uint16_t>((x + 1) | (z + 1) << 5 | (y + 1) << 10);
  };
  ViewSide side{};
  side.image[0] = kBanner;  // north wall, seen straight on
  side.panel[0] = kSide;
  side.position[0] = packed(15, 0, 6);
  side.image[3] = kBanner;  // west wall, seen edge-on
  side.panel[3] = kSide;
  side.position[3] = packed(0, 15, 6);
  Cell(2, 2).side = AddSide(side);
  display.view.BuildSideDecorations(2, 2, 0);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Polygon(0).drawMode, 14);
  EXPECT_EQ(Polygon(0).image[0], kBanner);
  // The frontal picture faces the viewer: its first point is the left one, u 0 there.
  EXPECT_LT(Point(0, 0).x, Point(0, 1).x);
  EXPECT_FLOAT_EQ(Uv(0, 0).u, 0.0f);
  EXPECT_EQ(Polygon(1).drawMode, 13);
  EXPECT_EQ(Polygon(1).image[0], kSide);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);

  // Standing out instead of grazing when bit 15 is set.
  sides.back().position[3] |= ViewSide::kStandsOut;
  Place(2, 4, 0);
  display.view.BuildSideDecorations(2, 2, 0);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Polygon(1).drawMode, 14);
  EXPECT_EQ(Polygon(1).image[0], kSide);

  // Upper storey: a decoration reaching below level 3 is drawn in two parts.
  ViewSide high{};
  high.image[0] = kBanner;
  high.panel[0] = kSide;
  high.position[0] = packed(15, 0, 0);
  feet[kBanner] = 60;
  Upper(2, 2).upperSide = AddSide(high);
  Place(2, 4, 0);
  display.view.BuildSideDecorations(2, 2, 1);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kUpper);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kLower);
}

// A decoration with a shelf that stands out from the wall on the far half of the view is left out, in
// either storey; an upper-storey one reaching below level 3 is left out whole.
TEST_F(CellBuilders, AStandingShelfOnTheFarHalfOfTheViewIsLeftOut) {
  auto packed = [](int x, int z, int y) {
    return static_cast<uint16_t>((x + 1) | (z + 1) << 5 | (y + 1) << 10);
  };
  piles.push_back(ViewItemPile{});
  ViewSide shelf{};
  shelf.image[3] = kBanner;
  shelf.panel[3] = kSide;
  shelf.shelf[3] = 1;
  // On the west wall of the cell right of the sight line, seen edge-on: it stands out into the cell.
  for (int storey = 0; storey < 2; ++storey) {
    SCOPED_TRACE(storey);
    // The upper one starts a thirtieth of a storey below level 3.
    shelf.position[3] = packed(0, 15, storey == 0 ? 6 : -1) | ViewSide::kStandsOut;
    const uint16_t record = AddSide(shelf);
    Cell(3, 2).side = storey == 0 ? record : 0;
    Upper(3, 2).upperSide = storey == 1 ? record : 0;
    Place(2, 4, 0);
    display.view.BuildSideDecorations(3, 2, storey);
    EXPECT_EQ(Count(), 0u);
    // Without its shelf it is drawn: the upper one in two parts.
    sides.back().shelf[3] = 0;
    Place(2, 4, 0);
    display.view.BuildSideDecorations(3, 2, storey);
    ASSERT_EQ(Count(), storey == 0 ? 1u : 2u);
    EXPECT_EQ(Polygon(0).image[0], kSide);
    EXPECT_GT(Point(0, 0).x, display.view.camera.viewPixelWidth * 0.5f);
  }
}

TEST_F(CellBuilders, SpriteDecorationsSplitAndShelvesStackTenItems) {
  auto packed = [](int x, int z, int y) {
    return static_cast<uint16_t>((x + 1) | (z + 1) << 5 | (y + 1) << 10);
  };
  ViewSide side{};
  side.image[0] = kTall;
  side.position[0] = packed(15, 2, 0);
  side.overlayImage[1] = kSmall;
  side.overlayPosition[1] = static_cast<int16_t>(packed(28, 15, 0));
  Cell(2, 2).side = AddSide(side);
  display.view.BuildSideDecorations(2, 2, 0);
  // The tall sprite crosses the storey line: lower part first, upper part nudged nearer.
  ASSERT_EQ(Count(), 3u);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);
  EXPECT_EQ(Key(1).sortClass, ViewSortKey::kUpper);
  EXPECT_NEAR(Key(1).farDepth, Key(0).farDepth - 1.0f / 1024.0f, 1e-6);
  EXPECT_EQ(Polygon(2).image[0], kSmall);

  ViewItemPile shelf{};
  for (uint16_t& image : shelf.image) image = kSmall;
  piles.push_back(shelf);
  ViewSide withShelf{};
  withShelf.image[0] = kBanner;
  withShelf.panel[0] = kSide;
  withShelf.position[0] = packed(15, 0, 6);
  withShelf.shelf[0] = 1;
  Cell(2, 2).side = AddSide(withShelf);
  Place(2, 4, 0);
  display.view.BuildSideDecorations(2, 2, 0);
  ASSERT_EQ(Count(), 11u);
  for (size_t i = 1; i < 11; ++i) {
    EXPECT_EQ(Polygon(i).drawMode, 11);
    EXPECT_NEAR(Key(i).farDepth, Key(1).farDepth - static_cast<float>(i - 1) / 1024.0f, 1e-5);
  }
}

// A picture standing against a wall (a chest, a lever) lies on the wall's plane, at the depth of the
// wall's face: seen head on it must still be drawn over the face, whichever side of the cell the wall is.
TEST_F(CellBuilders, ASpriteAgainstAWallIsDrawnOverItsFaceOnEverySide) {
  auto packed = [](int x, int z, int y) {
    return static_cast<uint16_t>((x + 1) | (z + 1) << 5 | (y + 1) << 10);
  };
  const uint16_t block = Add(Object(ViewKindWallBlock, kWall));
  struct Face {
    const char* name;
    int k;           // the side of the open cell (2, 2) that looks at the wall
    int wallColumn;  // the block's cell
    int wallRow;
    uint16_t position;  // where the map objects place a picture on that side
    int facing;         // looking at it head on
    int backColumn;     // one cell further back
    int backRow;
  };
  const Face faces[] = {
      {"north", 0, 2, 1, packed(15, 0, 0), 0, 2, 3},
      {"east", 1, 3, 2, packed(30, 15, 0), 270, 1, 2},
      {"south", 2, 2, 3, packed(15, 30, 0), 180, 2, 1},
      {"west", 3, 1, 2, packed(0, 15, 0), 90, 3, 2},
  };
  for (const Face& face : faces) {
    for (const int storey : {0, 1}) {
      for (const bool back : {false, true}) {
        SCOPED_TRACE(std::string(face.name) + (storey == 0 ? " below" : " upstairs") +
                     (back ? " from the cell behind" : " from its own cell"));
        for (ViewCell& cell : cells) {
          cell.centreObject = 0;
          cell.side = 0;
        }
        for (ViewUpperCell& cell : upper) {
          cell.upperObject = 0;
          cell.upperSide = 0;
        }
        Cell(face.wallColumn, face.wallRow).centreObject = block;
        Upper(face.wallColumn, face.wallRow).upperObject = block;
        ViewSide side{};
        side.image[face.k] = kSprite;
        side.position[face.k] = static_cast<uint16_t>(face.position | ViewSide::kStandsOut);
        (storey == 0 ? Cell(2, 2).side : Upper(2, 2).upperSide) = AddSide(side);
        Place(back ? face.backColumn : 2, back ? face.backRow : 2, face.facing);
        auto* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
        driver->BeginScene();
        display.RenderDungeonView();
        driver->EndScene();

        const ViewDrawList& list = display.view.drawList;
        int sprite = -1;
        int wall = -1;
        for (size_t i = 0; i < list.sortKeys.size(); ++i) {
          const ViewPolygon& polygon = list.polygons[static_cast<size_t>(list.sortKeys[i].polygon)];
          if (polygon.image[0] == kSprite) sprite = static_cast<int>(i);
          if (polygon.image[0] == kWall && (polygon.drawMode == 7 || polygon.drawMode == 9) &&
              list.sortKeys[i].tie == Index(face.wallColumn, face.wallRow) &&
              list.sortKeys[i].sortClass == (storey == 0 ? ViewSortKey::kLower : ViewSortKey::kUpper))
            wall = static_cast<int>(i);
        }
        ASSERT_GE(sprite, 0) << "the sprite is built";
        ASSERT_GE(wall, 0) << "the wall's face is built";
        const ViewSortKey& key = list.sortKeys[static_cast<size_t>(sprite)];
        EXPECT_GT(sprite, wall) << "drawn after the face it stands on";
        EXPECT_NE(list.polygons[static_cast<size_t>(key.polygon)].flags & ViewPolygon::kVisible, 0u)
            << "not hidden behind its own wall";
      }
    }
  }
}

TEST_F(CellBuilders, MonstersWithEffectsPilesAndOccupants) {
  ViewMonster monster{};
  monster.image = kSprite;
  monster.x = kUnit / 2;
  monster.z = kUnit / 2;
  monster.effectSize = 100;
  monster.flags = ViewMonster::kMirrored;
  monsters.push_back(monster);
  Cell(2, 2).monster[1] = 1;
  Place(2, 4, 0);
  display.view.BuildMonsters(2, 2);
  ASSERT_EQ(Count(), 2u);
  EXPECT_FLOAT_EQ(Uv(0, 0).u, 1.0f);  // mirrored
  EXPECT_EQ(Polygon(1).flags, ViewPolygon::kSpecialPicture1);
  // The effect at the monster's scale, centred on the upper third of its picture.
  const float s = (Point(0, 1).x - Point(0, 0).x) / 100.0f;
  EXPECT_NEAR(Point(1, 1).x - Point(1, 0).x, 48.0f * s, 1e-3);
  EXPECT_NEAR((Point(1, 0).y + Point(1, 2).y) * 0.5f, (2.0f * Point(0, 0).y + Point(0, 2).y) / 3.0f, 1e-3);
  EXPECT_FLOAT_EQ(Uv(1, 0).u, 0.0f);

  const uint16_t frames[] = {kSmall, kLeaf};
  monsters.back().effectAnimation = frames;
  monsters.back().effectFrame = 1;
  monsters.back().flags = ViewMonster::kSecondSpecial;
  Place(2, 4, 0);
  display.view.BuildMonsters(2, 2);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(Polygon(1).image[0], kLeaf);
  EXPECT_EQ(Polygon(1).flags, 0u);
  monsters.back().effectAnimation = nullptr;
  Place(2, 4, 0);
  display.view.BuildMonsters(2, 2);
  EXPECT_EQ(Polygon(1).flags, ViewPolygon::kSpecialPicture2);

  // A pile two cells ahead of a north-facing player is shifted 0.1523 toward the viewer.
  ViewItemPile pile{};
  pile.image[0] = kTall;
  piles.push_back(pile);
  Cell(2, 2).pile = static_cast<uint16_t>(piles.size() - 1);
  Place(2, 4, 0);
  display.view.BuildItemPile(2, 2);
  ASSERT_EQ(Count(), 1u);
  // The floor seen from this low view is nearer than the pile's box: the layout shrinks in z.
  const float nearestFloor = display.view.camera.nearFloorMargin;
  ASSERT_LT(nearestFloor, 0.1377f);
  const float sz = (nearestFloor - 1.0f / 512.0f) * 7.2621636f;
  const float placeZ = (0.5f - 0.49655f) * sz + 0.49655f + 0.1523f;
  EXPECT_NEAR(Key(0).farDepth, display.view.camera.cameraPos[1] - 2.0f - placeZ, 1e-4);
  EXPECT_EQ(Key(0).sortClass, ViewSortKey::kLower);  // items are never split

  // An occupant in slot 1 only.
  Cell(2, 2).occupantImage[1] = kSprite;
  Cell(2, 2).occupantX[1] = kUnit / 2;
  Cell(2, 2).occupantZ[1] = kUnit / 2;
  Place(2, 4, 0);
  display.view.BuildOccupant(2, 2, 0);
  EXPECT_EQ(Count(), 0u);
  display.view.BuildOccupant(2, 2, 1);
  ASSERT_EQ(Count(), 1u);
  EXPECT_NEAR(Point(0, 2).y, Row(display.view.camera.levelHeights[2], Key(0).farDepth), 1e-3);
}

TEST_F(CellBuilders, FullFrameReachesTheDriver) {
  Cell(2, 1).centreObject = Add(Object(ViewKindWallBlock, kWall));
  ViewObject barrel = Object(ViewKindStanding, kSprite);
  barrel.x[0] = 0x8000;
  barrel.y[0] = 0x8000;
  Cell(2, 2).centreObject = Add(barrel);
  auto* driver = static_cast<DisplayDriverRecording*>(display.driver.get());
  driver->BeginScene();
  display.RenderDungeonView();
  driver->EndScene();
  // Floors and ceilings of every visited cell, the wall face and the sprite all reach a fan.
  EXPECT_GT(driver->CountCalls("DrawFan1"), 10);
  EXPECT_GE(driver->CountCalls("DrawColouredFan"), 1);  // the far fill
}

}  // namespace
