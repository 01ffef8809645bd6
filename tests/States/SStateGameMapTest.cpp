// The exploration state's map window on small in-memory worlds: sections, conversions, lookups,
// placement and the explored cone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SItemList.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMapObjects.h"
#include "Objects/SMonsterType.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace {

constexpr uint16_t kWall = 0;

// The 3 x 3 tiles around base_s0804 (or a 35 x 35 dungeon), a wall object at index 0, and the state's
// window over them with the player in the middle of the current tile.
struct Window {
  explicit Window(int r, bool surface = true) {
    auto wall = std::make_unique<SMapObject>();
    wall->kind = 5;
    objects.objects.Add(std::move(wall));
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    world.surfacePrefix = "base_s";
    if (surface) {
      for (int ty = 3; ty <= 5; ++ty) {
        for (int tx = 7; tx <= 9; ++tx) {
          auto tile = std::make_unique<SDungeonMap>(nullptr, &world);
          tile->flags = SDungeonMap::kFlagSurfaceTile;
          tile->width = tile->height = 21;
          tile->name = "base_s0" + std::to_string(tx) + "0" + std::to_string(ty);
          tile->AllocExploredBits();
          world.maps.push_back(std::move(tile));
        }
      }
      world.currentMap = world.FindMap("base_s0804");
    } else {
      auto level = std::make_unique<SDungeonMap>(nullptr, &world);
      level->name = "base_d9";
      level->AllocExploredBits();
      world.currentMap = level.get();
      world.maps.push_back(std::move(level));
    }
    state.BuildWindowTables(r);
    state.AllocateWindow();
    state.world = &world;
    state.map = world.currentMap;
    state.surfaceWindow = surface ? 1 : 0;
    for (int i = 0; i < 9; ++i)
      state.sectionMaps[i] = surface && i != 4
                                 ? world.FindNeighbourMap(state.sections[i].dx, state.sections[i].dy)
                                 : world.currentMap;
    state.cellX = state.cellY = r + 10;
  }
  ~Window() { SGame::mapObjectTable = previousTable; }

  SDungeonMap& Tile(const char* name) { return *world.FindMap(name); }
  SMonster& AddMonster(SDungeonMap& on, uint8_t id, int x, int y) {
    auto monster = std::make_unique<SMonster>();
    monster->id = id;
    monster->x = x;
    monster->y = y;
    on.monsters.push_back(std::move(monster));
    return *on.monsters.back();
  }
  void SetWall(int x, int y) { state.GetCell(x, y)->section3Object = kWall; }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  SDungeonWorld world;
  SStateGame state;
};

TEST(SStateGameWindow, SectionsAndConversionsForEachDrawDistance) {
  for (int r : {7, 14, 21}) {
    SCOPED_TRACE(r);
    Window w(r);
    SStateGame& s = w.state;
    const int n = 2 * r + 21;
    EXPECT_EQ(s.windowSize, n);
    EXPECT_EQ(s.GetCell(n - 1, n - 1), &s.cells.back());
    EXPECT_EQ(s.GetCell(n, 0), nullptr);
    EXPECT_EQ(s.GetLayerCell(0, -1), nullptr);

    struct Case {
      int x, y, section;
      const char* map;
      int mapX, mapY;
    };
    const Case cases[] = {
        {0, 0, 0, "base_s0703", 21 - r, 21 - r},       {r, r, 4, "base_s0804", 0, 0},
        {r + 20, r - 1, 1, "base_s0803", 20, 20},      {r + 21, r + 5, 5, "base_s0904", 0, 5},
        {n - 1, n - 1, 8, "base_s0905", r - 1, r - 1}, {r - 1, r + 21, 6, "base_s0705", 20, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.map);
      EXPECT_EQ(s.GetSectionIndex(c.x, c.y), c.section);
      EXPECT_STREQ(s.GetMapNameAt(c.x, c.y), c.map);
      EXPECT_EQ(s.WindowToMapX(c.x, c.y), c.mapX);
      EXPECT_EQ(s.WindowToMapY(c.x, c.y), c.mapY);
      int tx = c.x, ty = c.y;
      s.WindowToTileCoords(tx, ty);
      EXPECT_EQ(tx, c.mapX);
      EXPECT_EQ(ty, c.mapY);
      int wx = -1, wy = -1;
      EXPECT_TRUE(s.MapToWindow(&w.Tile(c.map), c.mapX, c.mapY, wx, wy));
      EXPECT_EQ(wx, c.x);
      EXPECT_EQ(wy, c.y);
      EXPECT_TRUE(s.FindWindowMap(&w.Tile(c.map)));
    }
    // A cell of a loaded tile outside its copied rectangle is not in the window.
    int wx = 0, wy = 0;
    EXPECT_FALSE(s.MapToWindow(&w.Tile("base_s0703"), 20 - r, 20, wx, wy));
    if (r < 21) {
      EXPECT_FALSE(s.MapToWindow(&w.Tile("base_s0904"), r, 3, wx, wy));
    }
  }
  // The current tile's cells convert unchecked: callers test the bounds.
  Window w(14);
  int wx = 0, wy = 0;
  EXPECT_TRUE(w.state.MapToWindow(&w.Tile("base_s0804"), 30, 0, wx, wy));
  EXPECT_EQ(wx, 44);
}

TEST(SStateGameWindow, ASectionWithoutATileFindsNothing) {
  Window w(7);
  w.state.sectionMaps[2] = nullptr;
  w.AddMonster(w.Tile("base_s0804"), 4, 3, 3);
  EXPECT_EQ(w.state.GetMapNameAt(34, 0), nullptr);
  EXPECT_EQ(w.state.FindMonster(34, 0, 4), nullptr);
  EXPECT_EQ(w.state.FindItemList(34, 0, 1), nullptr);
  EXPECT_FALSE(w.state.IsCellExplored(34, 0));
  EXPECT_NE(w.state.FindMonster(10, 10, 4), nullptr);
  EXPECT_EQ(w.state.FindMonster(10, 10, 0), nullptr) << "id 0 is no monster";

  // A dungeon is the current map everywhere, and a lost current map is fatal.
  Window d(7, false);
  EXPECT_STREQ(d.state.GetMapNameAt(34, 0), "base_d9");
  EXPECT_EQ(d.state.WindowToMapX(30, 2), 30);
  d.state.map = nullptr;
  EXPECT_FATAL_AT(d.state.FindMapObject(1, 1, 1), "States/SStateGameMap", 310);
  EXPECT_FATAL_AT(d.state.FindItemList(1, 1, 1), "States/SStateGameMap", 334);
  EXPECT_FATAL_AT(d.state.FindMonster(1, 1, 1), "States/SStateGameMap", 358);
}

TEST(SStateGameWindow, DirectionCodesAndTheFacingCell) {
  struct Case {
    int angle;
    Direction direction;
    FacingCode code;
  };
  const Case cases[] = {{0, Direction::kNorth, FacingCode::kNorth},
                        {90, Direction::kWest, FacingCode::kWest},
                        {180, Direction::kSouth, FacingCode::kSouth},
                        {270, Direction::kEast, FacingCode::kEast}};
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionOfAngle(c.angle), c.direction) << c.angle;
    EXPECT_EQ(FacingCodeOfAngle(c.angle), c.code) << c.angle;
    EXPECT_EQ(DirectionOf(c.code), c.direction) << c.angle;
    EXPECT_EQ(FacingCodeOf(c.direction), c.code) << c.angle;
  }

  Window w(7);
  w.state.cellX = 0;
  w.state.cellY = 5;
  w.state.facing = 90;
  int x = 0, y = 0, side = 0;
  SDungeonMap* at = &w.Tile("base_s0804");
  EXPECT_EQ(w.state.GetFacingCell(-1, x, y, side, at), nullptr) << "west of the window's edge";
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(at, nullptr);
  EXPECT_EQ(w.state.GetFacingCell(1, x, y, side, at), w.state.GetCell(1, 5));
  EXPECT_EQ(side, 3);
  EXPECT_EQ(at, &w.Tile("base_s0703"));

  EXPECT_TRUE(w.state.IsPlayerCell(w.state.GetCell(0, 5)));
  EXPECT_FALSE(w.state.IsPlayerCell(nullptr));
  w.state.cellX = -3;
  EXPECT_TRUE(w.state.IsPlayerCell(nullptr)) << "outside the window only null is the player's";
}

TEST(SStateGameWindow, LocatingAnEntrysObject) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  SMapEntry entry;
  entry.id = 3;
  entry.x = 2;
  entry.y = 4;
  SMapCell& cell = *w.state.GetCell(9, 11);
  SMapCellLayer& layer = *w.state.GetLayerCell(9, 11);
  struct Case {
    const char* what;
    void (*set)(SMapCell&, SMapCellLayer&);
    int side, layer;
  };
  const Case cases[] = {
      {"nowhere", [](SMapCell&, SMapCellLayer&) {}, -1, 2},
      {"centre", [](SMapCell& c, SMapCellLayer&) { c.section3Entry = 3; }, -1, 1},
      {"side", [](SMapCell& c, SMapCellLayer&) { c.sideEntry[2] = 3; }, 2, 1},
      {"layer centre", [](SMapCell&, SMapCellLayer& l) { l.section3Entry = 3; }, -1, 2},
      {"layer side", [](SMapCell&, SMapCellLayer& l) { l.sideEntry[3] = 3; }, 3, 2},
  };
  for (const Case& c : cases) {
    cell.Clear();
    layer.Clear();
    c.set(cell, layer);
    int x = 0, y = 0, side = 9, level = 9;
    w.state.LocateMapObject(&tile, &entry, x, y, side, level);
    EXPECT_EQ(x, 9) << c.what;
    EXPECT_EQ(y, 11) << c.what;
    EXPECT_EQ(side, c.side) << c.what;
    EXPECT_EQ(level, c.layer) << c.what;
  }
  cell.Clear();
  cell.section3Entry = 3;
  cell.section3Object = kWall;
  EXPECT_EQ(w.state.GetMapObjectMedia(&tile, &entry), w.objects.ObjectAt(kWall));
}

TEST(SStateGameWindow, PlacingAndRemovingMonsters) {
  Window w(7, false);
  SStateGame& s = w.state;
  SDungeonMap& level = *w.world.currentMap;
  s.cellX = s.cellY = 10;
  // Every neighbour but the south-west one is walled: the player's own cell sends a monster there.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx != 0 || dy != 0) && !(dx == -1 && dy == 1)) w.SetWall(10 + dx, 10 + dy);
  SMonster& a = w.AddMonster(level, 1, 10, 10);
  EXPECT_TRUE(s.PlaceMonsterAt(level, a, 10, 10));
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(9, 11), 1), 1);
  EXPECT_EQ(a.x, 9);
  EXPECT_EQ(a.y, 11);

  // Two in a cell, a third goes to a free neighbour picked from the random start.
  SMonster& b = w.AddMonster(level, 2, 20, 20);
  SMonster& c = w.AddMonster(level, 3, 20, 20);
  SMonster& d = w.AddMonster(level, 4, 20, 20);
  EXPECT_TRUE(s.PlaceMonsterAt(level, b, 20, 20));
  EXPECT_TRUE(s.PlaceMonsterAt(level, c, 20, 20));
  Random scripted;
  scripted.SeedWith(7);
  Random copy = scripted;
  const int start = copy.Next(8);
  const int offsets[8][2] = {{1, -1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, 1}};
  s.random = &scripted;
  EXPECT_TRUE(s.PlaceMonsterAt(level, d, 20, 20));
  EXPECT_EQ(d.x, 20 + offsets[start][0]);
  EXPECT_EQ(d.y, 20 + offsets[start][1]);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(d.x, d.y), 1), 4);

  // Removing the first of two moves the second up.
  for (SMonster* m : {&b, &c}) {
    s.activeMonsterList.push_back(std::make_unique<SStateGame::SMonsterTurn>());
    s.activeMonsterList.back()->monster = m;
  }
  s.RemoveMonster(level, b);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(20, 20), 1), 3);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(20, 20), 2), 0);
  ASSERT_EQ(s.activeMonsterList.size(), 1u);
  EXPECT_EQ(s.activeMonsterList[0]->monster, &c);

  // Nowhere to go: walled in on every side and the cell full.
  SMonster& e = w.AddMonster(level, 5, 10, 10);
  SMonster& f = w.AddMonster(level, 6, 9, 11);
  EXPECT_TRUE(s.PlaceMonsterAt(level, f, 9, 11));
  EXPECT_FALSE(s.PlaceMonsterAt(level, e, 10, 10));
}

TEST(SStateGameWindow, ADisplacedMonsterStaysOnItsTile) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  // The player on tile cell (0, 0): the neighbours to the north and west belong to other tiles.
  w.state.cellX = w.state.cellY = 7;
  Random scripted;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    scripted.SeedWith(seed);
    w.state.random = &scripted;
    SMonster& m = w.AddMonster(tile, uint8_t(seed), 0, 0);
    if (!w.state.PlaceMonsterAt(tile, m, 0, 0)) continue;
    EXPECT_GE(m.x, 0);
    EXPECT_GE(m.y, 0);
    EXPECT_EQ(w.state.GetMapAt(m.x + 7, m.y + 7), &tile);
  }
}

TEST(SStateGameWindow, ItemPiles) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  SItemList& first = *tile.NewItemPile();
  SItemList& second = *tile.NewItemPile();
  EXPECT_TRUE(w.state.PlaceItemListAt(tile, first, 3, 4));
  EXPECT_EQ(w.state.GetCell(10, 11)->pileSlot, first.id);
  EXPECT_FALSE(w.state.PlaceItemListAt(tile, second, 3, 4)) << "one pile a cell";
  EXPECT_EQ(second.x, 255);
  EXPECT_EQ(second.y, 255);
  EXPECT_TRUE(w.state.PlaceItemListAt(w.Tile("base_s0904"), second, 20, 20)) << "outside the window: nothing";

  SItemList* made = w.state.CreateItemPileAt(12, 7);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->x, 5);
  EXPECT_EQ(made->y, 0);
  EXPECT_EQ(w.state.GetCell(12, 7)->pileSlot, made->id);
  EXPECT_EQ(w.state.CreateItemPileAt(2, 7), nullptr) << "a cell of another tile";
}

TEST(SStateGameWindow, OccupantPositionsByCaseAndSide) {
  Window w(7, false);
  SStateGame& s = w.state;
  s.cellX = s.cellY = 10;
  struct Case {
    int x, y;
    bool wide, first, second;
    int subX, subY;
  };
  const Case cases[] = {
      {10, 10, false, false, false, 0x8000, 0x8000},  // the player's own cell
      {10, 8, false, false, false, 32768, 65000},     // north: g 0
      {8, 10, false, true, false, 65000, 45056},      // west: g 1
      {10, 12, false, false, true, 20480, 1535},      // south: g 2
      {12, 10, true, true, false, 535, 14480},        // east: g 3
      {12, 12, true, false, true, 51056, 64000},      // diagonal: by the facing, north
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    s.GetOccupantPosition(c.x, c.y, x, y, c.wide, c.first, c.second);
    EXPECT_EQ(x, c.subX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.subY) << c.x << "," << c.y;
  }
  // While stepping every cell goes by the facing: 270 + 45 is east.
  s.stepping = true;
  s.facing = 270;
  int x = 0, y = 0;
  s.GetOccupantPosition(10, 10, x, y, false, false, false);
  EXPECT_EQ(x, 535);
  EXPECT_EQ(y, 32768);
}

TEST(SStateGameWindow, TheExploredCone) {
  Window w(7, false);
  SStateGame& s = w.state;
  SDungeonMap& level = *w.world.currentMap;
  s.cellX = s.cellY = 10;
  s.facing = 0;
  w.SetWall(10, 9);
  s.MarkExploredAround();
  int marked = 0;
  for (int y = 0; y < 35; ++y)
    for (int x = 0; x < 35; ++x) marked += level.IsCellExplored(x, y) ? 1 : 0;
  EXPECT_EQ(marked, 2) << "a wall ahead hides everything but itself";
  EXPECT_TRUE(level.IsCellExplored(10, 9));
  EXPECT_TRUE(level.IsCellExplored(10, 10));

  // Open ground facing east: three deep, the outer columns from depth 2; an absent wall hides nothing.
  Window open(7, false);
  open.state.cellX = open.state.cellY = 10;
  open.state.facing = 270;
  auto gone = std::make_unique<SMapEntry>();
  gone->id = 1;
  gone->flags = 0;
  open.world.currentMap->entries.push_back(std::move(gone));
  open.SetWall(11, 10);
  open.state.GetCell(11, 10)->section3Entry = 1;
  open.state.MarkExploredAround();
  SDungeonMap& ground = *open.world.currentMap;
  for (int dx = 1; dx <= 3; ++dx)
    for (int dy = -1; dy <= 1; ++dy) EXPECT_TRUE(ground.IsCellExplored(10 + dx, 10 + dy)) << dx << "," << dy;
  EXPECT_TRUE(ground.IsCellExplored(12, 12));
  EXPECT_TRUE(ground.IsCellExplored(13, 8));
  EXPECT_FALSE(ground.IsCellExplored(11, 12));
  EXPECT_FALSE(ground.IsCellExplored(14, 10));
}

TEST(SStateGameWindow, ViewNumbersStopAtTheTable) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  // 200 monsters in the current tile, one a cell, and 100 in the west tile, two a cell.
  std::vector<SMonster*> all;
  auto add = [&](SDungeonMap& on, int id, int x, int y, int slot) {
    SMonster& m = w.AddMonster(on, uint8_t(id), 0, 0);
    all.push_back(&m);
    SStateGame::SetOccupant(*w.state.GetCell(x, y), slot, uint16_t(id));
  };
  for (int i = 0; i < 200; ++i) add(tile, i + 1, 7 + i % 21, 7 + i / 21, 1);
  for (int i = 0; i < 100; ++i) add(w.Tile("base_s0704"), i + 1, i / 2 % 7, 7 + i / 14, 1 + i % 2);
  SItemList& pile = *tile.NewItemPile();
  w.state.GetCell(20, 20)->pileSlot = pile.id;
  w.state.NumberViewEntities();
  int numbered = 0;
  for (const SMonster* m : all) {
    numbered += m->displaySlot != 0 ? 1 : 0;
    EXPECT_LT(m->displaySlot, 256);
  }
  EXPECT_EQ(numbered, 255);
  EXPECT_EQ(all[200]->displaySlot, 1) << "row by row: the west tile's first cell comes first";
  EXPECT_EQ(w.state.monsterViewCounter, 256);
  EXPECT_EQ(pile.viewNumber, 1);
  w.state.UpdateOccupantPositions();

  w.state.GetCell(21, 21)->pileSlot = 99;
  EXPECT_FATAL_AT(w.state.NumberViewEntities(), "States/SStateGameMap", 2024);
  w.state.GetCell(21, 21)->pileSlot = 0;
  SStateGame::SetOccupant(*w.state.GetCell(5, 5), 1, 77);
  w.state.sectionMaps[0] = nullptr;
  EXPECT_FATAL_AT(w.state.NumberViewEntities(), "States/SStateGameMap", 2012);
}

TEST(SStateGameWindow, LoadingASurfaceWindow) {
  Window w(14);
  SStateGame& s = w.state;
  s.world = &w.world;
  w.world.maps[8].reset();  // base_s0905: the south-east tile is missing
  w.world.maps.erase(w.world.maps.begin() + 8);
  s.cellX = 3;
  s.cellY = s.windowSize - 1;
  s.gameMinutes = 1234;
  s.LoadWindow();
  EXPECT_EQ(s.surfaceWindow, 1);
  EXPECT_EQ(s.sectionMaps[4], &w.Tile("base_s0804"));
  EXPECT_EQ(s.sectionMaps[0], &w.Tile("base_s0703"));
  EXPECT_EQ(s.sectionMaps[8], nullptr);
  EXPECT_EQ(s.cellX, 14) << "clamped into the current tile";
  EXPECT_EQ(s.cellY, s.windowSize - 15);
  EXPECT_EQ(w.world.partyX, 21 * 7 + 0);
  EXPECT_EQ(w.world.partyY, 21 * 3 + 20);
  EXPECT_EQ(w.world.partyTime, 1234);
  EXPECT_EQ(s.later.updateSky, 1u);
  EXPECT_EQ(s.later.invalidateView, 1u);
  EXPECT_EQ(s.later.updateShelter, 1u);
}

}  // namespace
