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
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSound.h"
#include "Objects/TablesGame.h"
#include "States/SStateGame.h"
#include "common/MapRecords.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

// The wall has index 0 because the Window constructor adds it to the empty table before anything
// else. The resource test at the end has a local kWallObject with the value 2, which hides this
// one.
constexpr uint16_t kWallObject = 0;

// The 3 x 3 tiles around base_s0804 (or a 35 x 35 dungeon), a wall object at index 0, and the state's
// window over them with the player in the middle of the current tile.
struct Window {
  // Builds the world, then the window tables, then the section maps, which read the offsets in
  // state.sections. No cells are loaded from a map: the tests write walls and occupants into the
  // empty window themselves.
  explicit Window(int r, bool surface = true) {
    objects.objects.Add(objects.CreateObject(5));
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    world.surfacePrefix = "base_s";
    if (surface) {
      // Tiles are made row by row, so base_s0804 gets index 4 in world.maps and base_s0905 gets
      // index 8. The surface loading test removes its tile by that index.
      for (int ty = 3; ty <= 5; ++ty) {
        for (int tx = 7; tx <= 9; ++tx) {
          auto tile = std::make_unique<SDungeonMap>(nullptr, &world);
          tile->flags = SDungeonMap::kFlagSurfaceTile;
          tile->width = tile->height = 21;
          // The zeros are fixed text, so the names come out right for one-digit coordinates only.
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
    // The window is the current tile of 21 cells with r cells around it: 35, 49 and 63 cells for r
    // = 7, 14 and 21.
    state.BuildWindowTables(r, 2 * r + 21);
    state.AllocateWindow();
    state.world = &world;
    state.map = world.currentMap;
    state.surfaceWindow = surface ? 1 : 0;
    // Section 4 is the middle one and holds the current map. On the surface the other eight are
    // the neighbouring tiles; in a dungeon all nine are the same level.
    for (int i = 0; i < 9; ++i)
      state.sectionMaps[i] = surface && i != 4
                                 ? world.FindNeighbourMap(state.sections[i].dx, state.sections[i].dy)
                                 : world.currentMap;
    // The current tile begins at window cell r, so r + 10 is the middle of its 21 cells.
    state.cellX = state.cellY = r + 10;
  }
  ~Window() { SGame::mapObjectTable = previousTable; }

  SDungeonMap& Tile(const char* name) { return *world.FindMap(name); }
  // This only adds the monster to the map's list. Its number gets into a window cell through
  // PlaceMonsterAt or SetOccupant, which a test has to call itself.
  SMonster& AddMonster(SDungeonMap& on, uint8_t id, int x, int y) {
    auto monster = std::make_unique<SMonster>();
    monster->id = id;
    monster->x = x;
    monster->y = y;
    on.monsters.push_back(std::move(monster));
    return *on.monsters.back();
  }
  void SetWall(int x, int y) { state.GetCell(x, y)->section3Object = kWallObject; }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  SDungeonWorld world;
  // The state is declared last and so destroyed first, while the world and the objects its
  // pointers lead to still exist.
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
    // With r = 7, window cell (0, 0) lies in the north-west tile at 21 - 7 = 14 both ways, and
    // (28, 12) is column 0, row 5 of the east tile. The cases touch the borders between sections,
    // where an error of one would pick another tile.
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
      // WindowToTileCoords overwrites its arguments, so it works on copies and leaves the case
      // intact for the checks that follow.
      int tx = c.x, ty = c.y;
      s.WindowToTileCoords(tx, ty);
      EXPECT_EQ(tx, c.mapX);
      EXPECT_EQ(ty, c.mapY);
      int wx = -1, wy = -1;
      // The way back from map to window must give the cell the case started from.
      EXPECT_TRUE(s.MapToWindow(&w.Tile(c.map), c.mapX, c.mapY, wx, wy));
      EXPECT_EQ(wx, c.x);
      EXPECT_EQ(wy, c.y);
      EXPECT_TRUE(s.FindWindowMap(&w.Tile(c.map)));
    }
    // A cell of a loaded tile outside its copied rectangle is not in the window.
    int wx = 0, wy = 0;
    // The window copies columns 21 - r to 20 of this tile, so column 20 - r is the first one left
    // out.
    EXPECT_FALSE(s.MapToWindow(&w.Tile("base_s0703"), 20 - r, 20, wx, wy));
    // The east tile gives columns 0 to r - 1. With r = 21 that is the whole tile, and there is no
    // further column to ask for.
    if (r < 21) {
      EXPECT_FALSE(s.MapToWindow(&w.Tile("base_s0904"), r, 3, wx, wy));
    }
  }
  // The current tile's cells convert unchecked: callers test the bounds.
  Window w(14);
  int wx = 0, wy = 0;
  // 30 + 14 = 44, although a tile has just 21 columns: for the current tile the offset is added
  // without a test.
  EXPECT_TRUE(w.state.MapToWindow(&w.Tile("base_s0804"), 30, 0, wx, wy));
  EXPECT_EQ(wx, 44);
}

TEST(SStateGameWindow, ASectionWithoutATileFindsNothing) {
  Window w(7);
  // Section 2 is the north-east corner, columns 28 to 34 and rows 0 to 6 with r = 7, so the
  // lookups at (34, 0) fall into it.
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
  // A dungeon's window and map coordinates are the same, so 30 stays 30 with no r taken off.
  EXPECT_EQ(d.state.WindowToMapX(30, 2), 30);
  d.state.map = nullptr;
  // A missing section gives null, but a missing current map in a dungeon ends in a fatal error.
  // Each of the three lookups reports its own number.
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
  // Angles grow anticlockwise, so 90 is west and 270 is east. The four conversions are checked
  // against each other for each angle.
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
  // With -1 the state's own facing is used. Looking west from column 0 leads to column -1:
  // position and side are still filled in, while the cell and its map come back null.
  EXPECT_EQ(w.state.GetFacingCell(-1, x, y, side, at), nullptr) << "west of the window's edge";
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(at, nullptr);
  // A given direction overrides the facing: 1 is east, so the neighbour is (1, 5) and the side met
  // is its west one, (1 + 2) % 4 = 3.
  EXPECT_EQ(w.state.GetFacingCell(1, x, y, side, at), w.state.GetCell(1, 5));
  EXPECT_EQ(side, 3);
  EXPECT_EQ(at, &w.Tile("base_s0703"));

  EXPECT_TRUE(w.state.IsPlayerCell(w.state.GetCell(0, 5)));
  EXPECT_FALSE(w.state.IsPlayerCell(nullptr));
  // With the player outside the window, GetCell gives null for the player's position too, and so
  // the null cell compares equal.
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
  // The entry's map position (2, 4) plus r = 7 is window cell (9, 11), which the search must come
  // back with.
  SMapCell& cell = *w.state.GetCell(9, 11);
  SMapCellLayer& layer = *w.state.GetLayerCell(9, 11);
  struct Case {
    const char* what;
    void (*set)(SMapCell&, SMapCellLayer&);
    int side, layer;
  };
  // An entry found nowhere gives side -1 and layer 2, the same answer as one in the layer's
  // centre. A caller can't tell the two apart by these values.
  const Case cases[] = {
      {"nowhere", [](SMapCell&, SMapCellLayer&) {}, -1, 2},
      {"centre", [](SMapCell& c, SMapCellLayer&) { c.section3Entry = 3; }, -1, 1},
      {"side", [](SMapCell& c, SMapCellLayer&) { c.sideEntry[2] = 3; }, 2, 1},
      {"layer centre", [](SMapCell&, SMapCellLayer& l) { l.section3Entry = 3; }, -1, 2},
      {"layer side", [](SMapCell&, SMapCellLayer& l) { l.sideEntry[3] = 3; }, 3, 2},
  };
  for (const Case& c : cases) {
    // Both the cell and its layer are emptied, or the link set by the case before would be found
    // first.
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
  cell.section3Object = kWallObject;
  // The object is reached through the cell that carries the entry's id, so both the entry link and
  // the object index have to be set.
  EXPECT_EQ(w.state.GetMapObjectMedia(&tile, &entry), w.objects.ObjectAt(kWallObject));
}

// The steps build on each other: the first monster stays in (9, 11), which is needed again at the
// end to fill that cell.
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
  // The player's cell takes no monster, and (9, 11) is the one neighbour without a wall. The
  // number goes into slot 1 and the monster's own position is changed to match.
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
  // The copy is taken before the state draws, so its first Next(8) is the same number the
  // placement will get.
  Random copy = scripted;
  const int start = copy.Next(8);
  // This is the order in which the neighbours are tried, beginning at the random start. All eight
  // around (20, 20) are free, so the monster lands on the first one tried; a changed order in the
  // placement code has to be changed here too.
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
  // Slot 2 moves up to slot 1, so that a lone monster stands in the first slot, and the removed
  // monster's turn leaves the list as well.
  s.RemoveMonster(level, b);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(20, 20), 1), 3);
  EXPECT_EQ(SStateGame::Occupant(*s.GetCell(20, 20), 2), 0);
  ASSERT_EQ(s.activeMonsterList.size(), 1u);
  EXPECT_EQ(s.activeMonsterList[0]->monster, &c);

  // Nowhere to go: walled in on every side and the cell full.
  SMonster& e = w.AddMonster(level, 5, 10, 10);
  SMonster& f = w.AddMonster(level, 6, 9, 11);
  // This takes the second slot of (9, 11). With seven walls and that cell full, the monster sent
  // to the player's cell finds no place and the call returns false.
  EXPECT_TRUE(s.PlaceMonsterAt(level, f, 9, 11));
  EXPECT_FALSE(s.PlaceMonsterAt(level, e, 10, 10));
}

// A centre object bars a monster by its own blocking test: a closed door, a visible web, a blocking
// decoration; an open door or a plain decoration lets it in.
TEST(SStateGameWindow, CentreObjectsBarMonstersByTheirBlockingTest) {
  Window w(7, false);
  SStateGame& s = w.state;
  SDungeonMap& level = *w.world.currentMap;
  struct Case {
    const char* what;
    int kind;
    uint16_t objectFlags;
    uint8_t entryFlags;  // with an entry when non-zero
    bool blocks;
  };
  // The off flag works in opposite ways by kind: it closes a door, which then blocks, but tears a
  // web, which then lets a monster through. Kind 7 blocks by the object's own flag 0x40.
  const Case cases[] = {
      {"wall", 5, 0, 0, true},
      {"closed door", 20, 0, SMapObject::kEntryVisible | SMapObject::kEntryOff, true},
      {"open door", 20, 0, SMapObject::kEntryVisible, false},
      {"visible web", 35, 0, SMapObject::kEntryVisible, true},
      {"torn web", 35, 0, SMapObject::kEntryVisible | SMapObject::kEntryOff, false},
      {"plain decoration", 7, 0, 0, false},
      {"blocking decoration", 7, 0x40, 0, true},
  };
  // Entries of earlier cases stay in the level, so each one gets a new id; a repeated id could
  // lead to the flags of an older entry.
  uint8_t id = 0;
  for (const Case& c : cases) {
    w.objects.objects.Add(w.objects.CreateObject(c.kind));
    w.objects.objects.Back()->flags = c.objectFlags;
    SMapCell& cell = *s.GetCell(12, 12);
    cell.Clear();
    cell.section3Object = uint16_t(w.objects.objects.Size() - 1);
    if (c.entryFlags != 0) {
      auto entry = std::make_unique<SMapEntry>();
      entry->id = ++id;
      entry->flags = c.entryFlags;
      level.entries.push_back(std::move(entry));
      cell.section3Entry = id;
    }
    EXPECT_EQ(s.IsCentreObjectBlocking(level, cell), c.blocks) << c.what;
    // The same verdict is checked twice, from the blocking test itself and from the search for a
    // free cell, which gives null when the object blocks.
    EXPECT_EQ(s.GetMonsterFreeCell(level, 12, 12) == nullptr, c.blocks) << c.what;
  }
}

// What map objects ask of the window: the weight lying in a cell (a plate under goods), the side
// openings of the cell being built, and the player's own cell.
TEST(SStateGameWindow, CellWeightsSideOpeningsAndThePlayersCell) {
  Window w(7, false);
  SStateGame& s = w.state;
  SDungeonMap& level = *w.world.currentMap;
  SItemType anvil, dagger;
  anvil.weight = 750;  // hundredths
  dagger.weight = 125;
  SItemList& floor = *level.NewItemPile();
  floor.AddItems(&anvil, 1);
  floor.AddItems(&dagger, 2);
  SItemList& shelf = *level.NewItemPile();
  shelf.AddItems(&dagger, 1);
  SMapCell& cell = *s.GetCell(12, 12);
  cell.pileSlot = floor.id;
  SMapEntry entry;
  // 750 + 2 * 125 = 1000. An entry's own pile is weighed in place of the cell's, and the cell's
  // pile counts when the entry has none.
  EXPECT_EQ(s.GetCellItemWeight(&level, nullptr, &cell), 1000) << "the pile in the cell";
  EXPECT_EQ(s.GetCellItemWeight(&level, &entry, &cell), 1000) << "an entry without a pile of its own";
  entry.pileId = shelf.id;
  EXPECT_EQ(s.GetCellItemWeight(&level, &entry, &cell), 125) << "the entry's own pile";
  entry.pileId = 0;
  cell.pileSlot = 0;
  EXPECT_EQ(s.GetCellItemWeight(&level, &entry, &cell), 0) << "nothing lies there";
  // An unknown pile weighs 0 here, whereas NumberViewEntities treats one as fatal.
  cell.pileSlot = 200;
  EXPECT_EQ(s.GetCellItemWeight(&level, nullptr, &cell), 0) << "a pile the map does not have";

  // A wall on both sides leaves no opening, and one side without a wall is enough for one. A
  // neighbour outside the window counts as open.
  struct Opening {
    int x, y;
    bool westWall, eastWall, open;
  };
  const Opening openings[] = {{12, 12, true, true, false},
                              {12, 12, true, false, true},
                              {12, 12, false, true, true},
                              {0, 12, false, true, true}};  // the west neighbour lies outside the window
  for (const Opening& o : openings) {
    // The row is emptied for each case, since the walls of the case before would otherwise remain.
    for (int x = 0; x < s.windowSize; ++x) s.GetCell(x, o.y)->section3Object = SMapCell::kNone;
    // SetWall dereferences the cell, and the west neighbour of column 0 does not exist.
    if (o.westWall && o.x > 0) w.SetWall(o.x - 1, o.y);
    if (o.eastWall) w.SetWall(o.x + 1, o.y);
    // HasSideOpening takes no arguments and looks at the neighbours of the cell named by these two
    // fields, so they must be set before the call.
    s.builtCellX = o.x;
    s.builtCellY = o.y;
    EXPECT_EQ(s.HasSideOpening(), o.open) << o.x << " " << o.westWall << o.eastWall;
  }

  s.cellX = 9;
  s.cellY = 11;
  EXPECT_EQ(s.GetPlayerMapCell(), s.GetCell(9, 11));
}

TEST(SStateGameWindow, ADisplacedMonsterStaysOnItsTile) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  // The player on tile cell (0, 0): the neighbours to the north and west belong to other tiles.
  w.state.cellX = w.state.cellY = 7;
  Random scripted;
  // Different seeds make the search begin at different neighbours, so the ones on other tiles get
  // their turn to be refused.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    scripted.SeedWith(seed);
    w.state.random = &scripted;
    SMonster& m = w.AddMonster(tile, uint8_t(seed), 0, 0);
    // Only three neighbours belong to the tile, with two places each. Six of the eight monsters
    // can be placed at most, and a failed placement is passed over.
    if (!w.state.PlaceMonsterAt(tile, m, 0, 0)) continue;
    EXPECT_GE(m.x, 0);
    EXPECT_GE(m.y, 0);
    // The tile begins at window cell 7, so 7 turns the monster's map position back into a window
    // position.
    EXPECT_EQ(w.state.GetMapAt(m.x + 7, m.y + 7), &tile);
  }
}

TEST(SStateGameWindow, ItemPiles) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  SItemList& first = *tile.NewItemPile();
  SItemList& second = *tile.NewItemPile();
  // Map cell (3, 4) is window cell (10, 11) with r = 7.
  EXPECT_TRUE(w.state.PlaceItemListAt(tile, first, 3, 4));
  EXPECT_EQ(w.state.GetCell(10, 11)->pileSlot, first.id);
  // The cell keeps its first pile. The refused one is marked with the position 255, 255, which
  // lies on no cell of a tile.
  EXPECT_FALSE(w.state.PlaceItemListAt(tile, second, 3, 4)) << "one pile a cell";
  EXPECT_EQ(second.x, 255);
  EXPECT_EQ(second.y, 255);
  // The window holds columns 0 to 6 of the east tile, so column 20 has no cell to write to. That
  // is still reported as success.
  EXPECT_TRUE(w.state.PlaceItemListAt(w.Tile("base_s0904"), second, 20, 20)) << "outside the window: nothing";

  // This call takes window coordinates: (12, 7) less 7 is cell (5, 0) of the current tile. A
  // position on a neighbouring tile makes no pile.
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
  // Positions run from 0 to 65535 within a cell, with 32768 in the middle. Towards the player an
  // occupant stands at 65000, the second of a pair at 64000, mirrored to 535 and 1535 for south
  // and east. Sideways each of a pair is moved by 12288, or 18288 when wide: 32768 + 12288 = 45056
  // and 32768 - 18288 = 14480.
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
  // Cell (10, 10) is the player's own and would give the middle both ways. While stepping it is
  // handled like a cell to the east, hence x = 535.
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
  // The two cells are the player's own and the wall: a wall is itself seen, but nothing beside or
  // behind it is marked.
  EXPECT_EQ(marked, 2) << "a wall ahead hides everything but itself";
  EXPECT_TRUE(level.IsCellExplored(10, 9));
  EXPECT_TRUE(level.IsCellExplored(10, 10));

  // Open ground facing east: three deep, the outer columns from depth 2; an absent wall hides nothing.
  Window open(7, false);
  open.state.cellX = open.state.cellY = 10;
  open.state.facing = 270;
  auto gone = std::make_unique<SMapEntry>();
  gone->id = 1;
  // Flags of 0 make the wall absent, so the cone passes through (11, 10) as if the cell were
  // empty.
  gone->flags = 0;
  open.world.currentMap->entries.push_back(std::move(gone));
  open.SetWall(11, 10);
  open.state.GetCell(11, 10)->section3Entry = 1;
  open.state.MarkExploredAround();
  SDungeonMap& ground = *open.world.currentMap;
  for (int dx = 1; dx <= 3; ++dx)
    for (int dy = -1; dy <= 1; ++dy) EXPECT_TRUE(ground.IsCellExplored(10 + dx, 10 + dy)) << dx << "," << dy;
  // From depth 2 on the cone is five cells wide: (12, 12) and (13, 8) are two to the side. At
  // depth 1 it is three wide, so (11, 12) stays dark, and (14, 10) would be depth 4.
  EXPECT_TRUE(ground.IsCellExplored(12, 12));
  EXPECT_TRUE(ground.IsCellExplored(13, 8));
  EXPECT_FALSE(ground.IsCellExplored(11, 12));
  EXPECT_FALSE(ground.IsCellExplored(14, 10));
}

// Numbering goes over the window row by row and hands out 1 to 255. With 300 monsters, 45 are left
// with 0, which means no number.
TEST(SStateGameWindow, ViewNumbersStopAtTheTable) {
  Window w(7);
  SDungeonMap& tile = w.Tile("base_s0804");
  // 200 monsters in the current tile, one a cell, and 100 in the west tile, two a cell.
  std::vector<SMonster*> all;
  auto add = [&](SDungeonMap& on, int id, int x, int y, int slot) {
    // The map position stays (0, 0), as the numbering finds a monster by the occupant number in a
    // cell and the map of that cell's section.
    SMonster& m = w.AddMonster(on, uint8_t(id), 0, 0);
    all.push_back(&m);
    SStateGame::SetOccupant(*w.state.GetCell(x, y), slot, uint16_t(id));
  };
  for (int i = 0; i < 200; ++i) add(tile, i + 1, 7 + i % 21, 7 + i / 21, 1);
  // Ids 1 to 100 are used again here, so the numbering must look in the right tile to tell these
  // from the ones above. Fourteen monsters fill a row: seven columns with two in each cell.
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
  // The counter holds the next number, so it stops at 256 after handing out 255.
  EXPECT_EQ(w.state.monsterViewCounter, 256);
  // Piles are counted apart from monsters, so the first one gets 1 even with the monster numbers
  // used up.
  EXPECT_EQ(pile.viewNumber, 1);
  w.state.UpdateOccupantPositions();

  w.state.GetCell(21, 21)->pileSlot = 99;
  EXPECT_FATAL_AT(w.state.NumberViewEntities(), "States/SStateGameMap", 2024);
  // The unknown pile has to go first, or it could raise its own error again instead of the one for
  // a monster in a section without a map.
  w.state.GetCell(21, 21)->pileSlot = 0;
  SStateGame::SetOccupant(*w.state.GetCell(5, 5), 1, 77);
  w.state.sectionMaps[0] = nullptr;
  EXPECT_FATAL_AT(w.state.NumberViewEntities(), "States/SStateGameMap", 2012);
}

TEST(SStateGameWindow, LoadingASurfaceWindow) {
  Window w(14);
  SStateGame& s = w.state;
  s.world = &w.world;
  // Index 8 is the last tile made, base_s0905. Once it is erased the window has no map for section
  // 8 and must load without one.
  w.world.maps[8].reset();  // base_s0905: the south-east tile is missing
  w.world.maps.erase(w.world.maps.begin() + 8);
  // With r = 14 the current tile covers cells 14 to 34. Column 3 is before it and row 48 behind
  // it, so the load has to pull both in, to 14 and 34.
  s.cellX = 3;
  s.cellY = s.windowSize - 1;
  s.gameMinutes = 1234;
  // What the load must redo: the sky flags, a stale view record and the roof flag.
  s.dungeonView.flags = 0;
  s.viewCells[0].pile = 77;
  s.roofFlag = 1;
  s.LoadWindow();
  EXPECT_EQ(s.surfaceWindow, 1);
  EXPECT_EQ(s.sectionMaps[4], &w.Tile("base_s0804"));
  EXPECT_EQ(s.sectionMaps[0], &w.Tile("base_s0703"));
  EXPECT_EQ(s.sectionMaps[8], nullptr);
  EXPECT_EQ(s.cellX, 14) << "clamped into the current tile";
  EXPECT_EQ(s.cellY, s.windowSize - 15);
  // Tile 8 starts at 21 * (8 - 1) = 147 and the clamped column is its cell 0. Tile 4 starts at row
  // 63, and row 34 - 14 = 20 is its last.
  EXPECT_EQ(w.world.partyX, 21 * 7 + 0);
  EXPECT_EQ(w.world.partyY, 21 * 3 + 20);
  EXPECT_EQ(w.world.partyTime, 1234);
  EXPECT_EQ(s.dungeonView.flags & 5, 5) << "the surface's sky is chosen";
  EXPECT_EQ(s.viewCells[0].pile, 0) << "every view record is rebuilt";
  EXPECT_EQ(s.roofFlag, 0) << "the shelter is looked at again: no roof over the road";
}

// Water (kind 3) in two ponds told apart by their second object, and a walk-through object (kind 4
// with flag 0x8000), added to the window's table after the wall.
struct Passability : Window {
  // The values start at 1 because the base class has put the wall at 0, and they follow the order
  // in which the constructor adds the kinds 3, 2, 2, 4.
  enum : uint16_t { kWater = 1, kPondA, kPondB, kWalkThrough };
  explicit Passability(bool surface = false) : Window(7, surface) {
    for (uint8_t kind : {3, 2, 2, 4}) {
      auto object = std::make_unique<SMapObject>();
      object->kind = kind;
      if (kind == 4) object->flags = 0x8000;
      objects.objects.Add(std::move(object));
    }
  }
  void Water(int x, int y, uint16_t pond = kPondA) {
    state.GetCell(x, y)->section1Object = kWater;
    state.GetCell(x, y)->section1Object2 = pond;
  }
};

TEST(SStateGamePassability, TheRulesInTheirOrder) {
  Passability w;
  SStateGame& s = w.state;
  SMonsterType walker, layerBlocked;
  // This flag makes an object in the layer above block the creature; the other type leaves it at
  // its default and passes.
  layerBlocked.walkFlagC = 1;
  SMonster plain, low;
  plain.type = &walker;
  low.type = &layerBlocked;
  // A band of water three wide across a move north or south at row 20; two wide at row 25.
  for (int x = 10; x <= 12; ++x) w.Water(x, 20);
  w.Water(10, 25);
  w.Water(11, 25);
  // The second pond begins here, so cell 11 has the same water on its west side only and does not
  // count as the middle of a wide band.
  w.Water(12, 25, Passability::kPondB);
  w.state.GetCell(5, 5)->section1Object = kWallObject;
  w.state.GetCell(6, 5)->section1Object = kWallObject;
  w.state.GetCell(6, 5)->section3Object = Passability::kWalkThrough;
  SStateGame::SetOccupant(*w.state.GetCell(8, 8), 1, 1);
  SStateGame::SetOccupant(*w.state.GetCell(8, 8), 2, 2);
  SStateGame::SetOccupant(*w.state.GetCell(9, 8), 1, 1);
  w.state.GetLayerCell(15, 15)->section3Object = kWallObject;
  // Water blocks a cell when both neighbours across the move belong to the same pond. Going north
  // into (11, 20) these are columns 10 and 12, both water; going east they are rows 19 and 21,
  // which are dry. At (10, 20) column 9 is dry, so the edge is open.
  const struct {
    const char* what;
    const SMonster* monster;
    int direction, x, y;
    bool blocked;
  } cases[] = {
      {"outside the dungeon's window", &plain, 0, -1, 3, true},
      {"past its far edge", &plain, 0, 3, 35, true},
      {"two occupants", &plain, 0, 8, 8, true},
      {"one occupant", &plain, 0, 9, 8, false},
      {"a band three wide across the move", &plain, 0, 11, 20, true},
      {"the same band along it", &plain, 1, 11, 20, false},
      {"the band's edge across the move", &plain, 0, 10, 20, false},
      {"two cells of one pond and one of another", &plain, 0, 11, 25, false},
      {"a wall as floor", &plain, 0, 5, 5, true},
      {"a wall as floor under a walk-through object", &plain, 0, 6, 5, false},
      {"a layer object for a low creature", &low, 0, 15, 15, true},
      {"a layer object for another", &plain, 0, 15, 15, false},
      {"an empty cell", &plain, 0, 20, 20, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.IsCellBlocked(c.monster, c.direction, c.x, c.y), c.blocked) << c.what;

  // A walk-through object in the band's middle lets it through.
  w.state.GetCell(11, 20)->section3Object = Passability::kWalkThrough;
  EXPECT_FALSE(s.IsCellBlocked(&plain, 0, 11, 20));
}

TEST(SStateGamePassability, TheNoWalkTableAndTheWorldsEdge) {
  Passability w(true);
  SStateGame& s = w.state;
  // A tile made for the test under a listed name: its two cells are barred, their neighbours not.
  w.Tile("base_s0804").name = "base_s0303";
  const int r = s.radius;
  EXPECT_TRUE(s.IsCellBlocked(nullptr, 0, 3 + r, 12 + r));
  EXPECT_TRUE(s.IsCellBlocked(nullptr, 0, 13 + r, 20 + r));
  EXPECT_FALSE(s.IsCellBlocked(nullptr, 0, 4 + r, 12 + r));
  // Beyond the last tile there is no map to enter.
  s.sectionMaps[8] = nullptr;
  // A section without a map counts as barred, and IsCellBlocked gives the same answer there.
  EXPECT_TRUE(s.IsNoWalkCell(s.windowSize - 1, s.windowSize - 1));
  EXPECT_TRUE(s.IsCellBlocked(nullptr, 0, s.windowSize - 1, s.windowSize - 1));
}

TEST(SStateGamePassability, OutInAWideBandOnlyTheWayBackIsOpen) {
  Passability w;
  SStateGame& s = w.state;
  for (int y = 15; y <= 19; ++y)
    for (int x = 10; x <= 12; ++x) w.Water(x, y);
  s.cellX = 11;
  s.cellY = 18;
  // The cell the player came from is the exception to the water rule. Both (11, 17) and (11, 19)
  // are in the middle of the band, and only the second is the previous cell.
  s.previousCellX = 11;
  s.previousCellY = 19;
  s.TryStep(0, 0);
  EXPECT_TRUE(s.bumping) << "on across the band";
  EXPECT_FALSE(s.stepping);
  // The failed step set this flag, and it is cleared so that the second step starts afresh.
  s.bumping = false;
  s.TryStep(2, 0);
  EXPECT_TRUE(s.stepping) << "back where the player came from";
}

// A 35 x 35 dungeon written by the world writer into a database: its cells name a wall whose torch
// is linked to it; the map names its floor and ceiling; a wolf stands on it. A statue of another map
// is still loaded from before; the ambient fire stays needed everywhere.
class WindowResources : public OrvaneTest::TablesGame {};

// The window is loaded twice. The first load must fetch what the map, its cells and its monsters
// name and release what is left from before; the second, after the names have changed, must
// release the wall, the torch and the wolf's look.
TEST_F(WindowResources, PicturesAndSoundsFollowTheNeededFlags) {
  SGame& g = *game;
  g.mapObjects.Init(&g);
  SMapObjects* previousTable = SGame::mapObjectTable;
  SGame::mapObjectTable = &g.mapObjects;
  // Each value serves both as a position in the objects vector and as an index in the game's
  // object table, so the order of kinds must match it.
  enum { kFloor, kCeiling, kWallObject, kTorch, kStatue, kFire, kObjects };
  const struct {
    const char* name;
    int kind;
    const char* sound;
  } kinds[kObjects] = {{"base_floor", 2, nullptr},     {"base_ceiling", 2, nullptr},
                       {"base_wall", 5, "bsnd_drip"},  {"base_torch", 2, nullptr},
                       {"base_statue", 5, "bsnd_hum"}, {"bres_animfire", 2, "bsnd_fire"}};
  std::vector<SMapObject*> objects;
  for (const auto& k : kinds) {
    std::unique_ptr<SMapObject> object = g.mapObjects.CreateObject(k.kind);
    object->name.SetName(k.name);
    object->sound1 = k.sound;
    // The pointer is kept before the object moves into the table, so the test can read its flags
    // later.
    objects.push_back(object.get());
    g.mapObjects.objects.Add(std::move(object));
  }
  // No cell names the torch. It is loaded through this link alone, and for that reason is expected
  // to be loaded but not marked as needed.
  objects[kWallObject]->linkedName = "base_torch";
  // The statue starts as loaded and needed though nothing in the new window names it, so both
  // flags must be cleared by the load.
  objects[kStatue]->resourcesLoaded = 1;
  objects[kStatue]->soundsMarked = 1;

  // Each sound's data is a record of the database; a sound no look or object names loads on play.
  const OrvaneTest::Bytes sample = {'R', 'I', 'F', 'F'};
  OrvaneTest::Bytes cellsRecord;
  OrvaneTools::MapContents contents;
  contents.area = SMapBounds{35, 35};
  contents.cells.resize(35 * 35);
  contents.layers.resize(35 * 35);
  contents.cellFlags.assign(35 * 35, 0);
  for (int y = 10; y <= 12; ++y) {
    contents.cells[size_t(y) * 35 + 14].section3Object = 1;  // the wall, local number 1
    contents.cellFlags[size_t(y) * 35 + 14] = 0x0004;
  }
  SDungeonWorld world;
  world.game = &g;
  // Cells hold local numbers, and this list turns them into table indexes: local number 1 is the
  // wall, index 2 in the table.
  world.mapObjectIndexes = {0xFFFF, kWallObject};
  // The record is written for version 133, and map.version below must say the same, so that it is
  // read in the layout it was written in.
  cellsRecord = OrvaneTest::Written(
      [&](SArchive& a) { OrvaneTools::MapRecords::SerializeCells(a, contents, world, 133); });
  OrvaneTest::OpenedWorld file(OrvaneTest::DatabaseImage({cellsRecord, sample, sample, sample, sample}));
  const struct {
    const char* name;
    uint8_t lazy, needed;
  } sounds[] = {{"bsnd_drip", 0, 0}, {"bsnd_hum", 0, 1}, {"bsnd_fire", 0, 0}, {"bsnd_step", 1, 1}};
  for (size_t i = 0; i < std::size(sounds); ++i) {
    auto sound = std::make_unique<SSound>();
    sound->name.SetName(sounds[i].name);
    sound->database = &file.file();
    // The cells are the first record, at the map's recordBase of 4000, and the four samples follow
    // as 4001 to 4004 in the order of this array.
    sound->recordIndex = uint16_t(4001 + i);
    sound->lazy = sounds[i].lazy;
    sound->needed = sounds[i].needed;
    g.sounds.entries.Add(std::move(sound));
  }

  auto wolfLook = std::make_unique<SMonsterAppearance>();
  wolfLook->name.SetName("base_wolf");
  wolfLook->attackSound = "bsnd_drip";
  auto batLook = std::make_unique<SMonsterAppearance>();
  batLook->name.SetName("base_bat");
  // This look is loaded, but no monster in the world uses it. It shows that the window releases
  // only looks that belong to the world's monsters.
  batLook->loaded = 1;  // by a portrait, say
  SMonsterAppearance& wolfSeen = *wolfLook;
  SMonsterAppearance& batSeen = *batLook;
  g.monsterTypes.appearances.Add(std::move(wolfLook));
  g.monsterTypes.appearances.Add(std::move(batLook));
  SMonsterType wolf;
  wolf.appearance = &wolfSeen;

  auto level = std::make_unique<SDungeonMap>(&g, &world);
  SDungeonMap& map = *level;
  map.name = "base_d9";
  map.database = &file.file();
  map.recordBase = 4000;
  map.version = 133;
  map.areaW = map.areaH = 35;
  // Floor and ceiling are named by the map and by no cell, so they test a separate way for an
  // object to become needed.
  map.floorObject = objects[kFloor];
  map.ceilingObject = objects[kCeiling];
  map.AllocExploredBits();
  auto monster = std::make_unique<SMonster>();
  monster->id = 1;
  monster->type = &wolf;
  monster->x = 20;
  monster->y = 20;
  map.monsters.push_back(std::move(monster));
  world.currentMap = &map;
  world.maps.push_back(std::move(level));
  SGameContext(&g).SetCurrentWorld(&world);

  SStateGame state;
  state.game = &g;
  state.BuildWindowTables(7, 35);
  state.AllocateWindow();
  state.cellX = state.cellY = 17;
  state.LoadWindow();
  ASSERT_EQ(SStateGame::Occupant(*state.GetCell(20, 20), 1), 1) << "the wolf is in the window";
  EXPECT_TRUE(g.sounds.Find("bsnd_drip")->needed) << "the wolf's attack";

  const struct {
    int object;
    bool needed, loaded;
  } expected[] = {{kFloor, true, true},  {kCeiling, true, true},  {kWallObject, true, true},
                  {kTorch, false, true}, {kStatue, false, false}, {kFire, true, true}};
  // Needed and loaded are checked apart because the torch differs in them: it is loaded with its
  // wall but not marked itself.
  for (const auto& e : expected) {
    EXPECT_EQ(objects[e.object]->soundsMarked != 0, e.needed) << kinds[e.object].name;
    EXPECT_EQ(objects[e.object]->resourcesLoaded != 0, e.loaded) << kinds[e.object].name;
  }
  EXPECT_EQ(wolfSeen.loaded, 1);
  EXPECT_EQ(batSeen.loaded, 1) << "no monster of the world has it: not the window's to release";
  const struct {
    const char* name;
    bool needed, loaded;
  } heard[] = {{"bsnd_drip", true, true},
               {"bsnd_hum", false, false},
               {"bsnd_fire", true, true},
               {"bsnd_step", true, false}};
  for (const auto& h : heard) {
    const SSound* sound = g.sounds.Find(h.name);
    ASSERT_NE(sound, nullptr);
    // The lazy bsnd_step keeps its needed flag and still has no record, since it waits for its
    // first playing. bsnd_hum loses its flag together with the statue.
    EXPECT_EQ(sound->needed != 0, h.needed) << h.name;
    EXPECT_EQ(sound->record != nullptr, h.loaded) << h.name;
  }

  // The wolf is taken back into its switched-off entry and the cells name the floor where the wall
  // stood: the next load releases the wall, its torch and the wolf's look, and keeps the floor.
  auto lair = std::make_unique<SMapEntry>();
  lair->id = 3;
  lair->flags = 0x08;
  map.entries.push_back(std::move(lair));
  // Linking the wolf to the switched-off entry takes it out of the window at the next load, though
  // it stays in the map's list.
  map.monsters.front()->entryId = 3;
  // The stored cells are not touched: local number 1 now leads to the floor, so the same record
  // names another object when it is read again.
  world.mapObjectIndexes = {0xFFFF, kFloor};
  state.LoadWindow();
  EXPECT_EQ(objects[kWallObject]->resourcesLoaded, 0);
  EXPECT_EQ(objects[kTorch]->resourcesLoaded, 0);
  EXPECT_EQ(objects[kFloor]->resourcesLoaded, 1);
  // Unlike the bat's, this look belongs to a monster of the world, so the window may release it
  // once the wolf is gone.
  EXPECT_EQ(wolfSeen.loaded, 0);
  SGame::mapObjectTable = previousTable;
}

}  // namespace
