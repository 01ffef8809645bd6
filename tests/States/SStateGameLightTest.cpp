// Cell light in the map window: light sources raise their cell, bright cells spill a fifth of their
// light to the neighbours unless an opaque corner is in the way, dark maps dim, and cells flagged
// built-in draw their centre through the state's own kind-27 object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Core/View/ViewObject.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "States/SStateGame.h"
#include "States/SStateGameViewTickers.h"

namespace {

// An animated object that raises the light by a set amount from its centre or its side, and counts
// the operations it was asked for.
class Glow : public SMapObject {
 public:
  int FillSectionViewExtra(SMapEntry*, SMapCell*, ViewObject&, uint16_t& light) override {
    ++extraCalls;
    light = uint16_t(light + raise);
    return 0;
  }
  void FillMapSideView(SMapEntry*, const SMapCell*, int, ViewSide&, uint16_t& light) override {
    light = uint16_t(light + raise);
  }
  uint16_t raise = 0;
  int extraCalls = 0;
};

struct LightDungeon {
  LightDungeon() {
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    auto level = std::make_unique<SDungeonMap>(nullptr, &world);
    level->name = "base_d9";
    world.currentMap = level.get();
    world.maps.push_back(std::move(level));
    state.BuildWindowTables(7, 35);
    state.AllocateWindow();
    // The light arrays as the first Attach makes them: (2r + 2)^2 each.
    state.lightA.assign(16 * 16, 0);
    state.lightB.assign(16 * 16, 0);
    state.lightC.assign(16 * 16, 0);
    state.world = &world;
    state.map = world.currentMap;
    std::fill(std::begin(state.sectionMaps), std::end(state.sectionMaps), world.currentMap);
    state.cellX = state.cellY = 17;
  }
  ~LightDungeon() { SGame::mapObjectTable = previousTable; }

  Glow& Add(uint8_t kind, uint16_t raise, uint16_t& index) {
    auto object = std::make_unique<Glow>();
    object->kind = kind;
    object->raise = raise;
    object->animated = 1;
    object->imageIndexes = {7, 8};
    object->frameCount = 2;
    Glow& added = *object;
    objects.objects.Add(std::move(object));
    index = uint16_t(objects.objects.Size() - 1);
    return added;
  }
  SMapCell& Cell(int x, int y) { return *state.GetCell(x, y); }
  uint16_t Light(int x, int y) {
    return state.viewCells[size_t(y) * size_t(state.windowSize) + size_t(x)].light;
  }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  SDungeonWorld world;
  SStateGame state;
};

TEST(SStateGameLight, BrightCellsSpillAFifthButNotRoundOpaqueCorners) {
  LightDungeon d;
  uint16_t glow = 0, wall = 0;
  d.Add(40, 244, glow);  // 256 + 244 = 500
  d.Add(5, 0, wall).animated = 0;
  d.Cell(17, 15).section3Object = glow;
  d.Cell(18, 15).section3Object = wall;
  d.state.InvalidateView();

  d.state.UpdateLights(true, true);
  EXPECT_EQ(d.Light(17, 15), 500 + 100) << "its own spill adds to the source";
  EXPECT_EQ(d.Light(16, 14), 356);
  EXPECT_EQ(d.Light(17, 16), 356);
  EXPECT_EQ(d.Light(18, 15), 256) << "the wall itself";
  EXPECT_EQ(d.Light(18, 14), 256) << "round the wall's corner";
  EXPECT_EQ(d.Light(15, 15), 256) << "two cells away";

  // With only the centre pass nothing spreads.
  d.state.UpdateLights(true, false);
  EXPECT_EQ(d.Light(17, 15), 500);
  EXPECT_EQ(d.Light(16, 14), 256);
}

TEST(SStateGameLight, DarkMapsDimAndWallSourcesNeedTheSecondPass) {
  LightDungeon d;
  d.world.currentMap->flags = 0x100;
  uint16_t glow = 0, wall = 0, torch = 0;
  d.Add(40, 44, glow);  // 300
  d.Add(5, 0, wall).animated = 0;
  d.Add(9, 200, torch);
  d.Cell(12, 12).section3Object = glow;
  // A torch on the east face of a wall, facing the cell east of it.
  d.Cell(20, 20).section3Object = wall;
  d.Cell(20, 20).sideObject[1] = torch;
  d.state.InvalidateView();

  d.state.UpdateLights(true, false);
  EXPECT_EQ(d.Light(12, 12), 236);
  EXPECT_EQ(d.Light(14, 14), 192);
  EXPECT_EQ(d.Light(21, 20), 192) << "no wall sources in the first pass";
  d.state.UpdateLights(true, true);
  EXPECT_EQ(d.Light(21, 20), 456 + 91 - 64) << "the torch, its own spill, then the dark map";

  // Only cells within r - 1 of the player are lit again.
  d.world.currentMap->flags = 0;
  d.state.UpdateLights(false, false);
  EXPECT_EQ(d.Light(12, 12), 256);
  EXPECT_EQ(d.Light(10, 10), 192);
}

TEST(SStateGameLight, AnimatingLightSourcesLeavesTheLightAlone) {
  LightDungeon d;
  uint16_t brazier = 0, flower = 0;
  Glow& source = d.Add(40, 100, brazier);
  Glow& plant = d.Add(13, 100, flower);
  d.Cell(12, 12).section3Object = brazier;
  d.Cell(13, 12).section3Object = flower;
  d.state.InvalidateView();
  d.state.AnimateLightSources(true, true);
  EXPECT_EQ(source.extraCalls, 1);
  EXPECT_EQ(plant.extraCalls, 0) << "kind 13 is no light source";
  EXPECT_EQ(d.Light(12, 12), 256);
  for (int kind = 0; kind < 44; ++kind)
    EXPECT_EQ(SStateGame::IsLightSourceKind(kind),
              kind == 7 || kind == 25 || kind == 36 || kind == 37 || kind == 40)
        << kind;
}

// The update loop hands each pass the ticks its tickers owe: C relights the cells of animated
// centres, D steps the light sources without touching the light, and the other tickers leave both.
TEST(SStateGameLight, TheTickersChooseTheLightPasses) {
  struct Case {
    SStateGame::Ticker ticker;
    int extraCalls;
    bool relit;
  };
  const Case cases[] = {
      {SStateGame::kC, 1, true},
      {SStateGame::kD, 1, false},
      {SStateGame::kG, 0, false},
      {SStateGame::kI, 0, false},
  };
  for (const Case& c : cases) {
    LightDungeon d;
    uint16_t brazier = 0;
    Glow& source = d.Add(40, 100, brazier);
    d.Cell(12, 12).section3Object = brazier;
    d.state.InvalidateView();
    const uint16_t before = d.Light(12, 12);
    int64_t owed[SStateGame::kTickerCount] = {};
    owed[c.ticker] = 1;
    SStateGameViewTickers::RunViewAnimationPasses(d.state, owed);
    EXPECT_EQ(source.extraCalls, c.extraCalls) << int(c.ticker);
    EXPECT_EQ(d.Light(12, 12) != before, c.relit) << int(c.ticker);
  }
}

TEST(SStateGameLight, BuiltInCellsDrawTheirCornersThroughTheStatesObject) {
  LightDungeon d;
  uint16_t column = 0;
  Glow& object = d.Add(41, 0, column);
  d.Cell(14, 14).section3Object = column;
  d.Cell(14, 14).section3Extra = 0x80 | 0x1 | 0x2;  // built-in, corners 0 and 1
  d.Cell(15, 14).section3Object = column;           // the same object drawn by itself
  d.state.InvalidateView();
  const ViewObject& builtIn = d.state.centrePool.records[d.state.viewCells[14 * 35 + 14].centreObject];
  EXPECT_EQ(builtIn.kind, ViewKindDecorations);
  EXPECT_EQ(builtIn.image[0], 7);
  EXPECT_EQ(builtIn.image[1], 8) << "corner 1 shows the next frame";
  EXPECT_EQ(builtIn.x[0], SGame::kCornerPositions[0][0]);
  EXPECT_EQ(builtIn.x[1], SGame::kCornerPositions[1][0]);
  // The light pass animates the built-in cell through the state's object, not the column's own.
  d.state.UpdateLights(true, false);
  EXPECT_EQ(object.extraCalls, 1) << "only the plain cell";
}

}  // namespace
