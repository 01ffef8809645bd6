// The exploration state's side-panel automap: the icon codes each window cell shows and the map window
// as the control reads it, on a small in-memory dungeon and on a new sample game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Controls/SGameMapCtrl.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "States/SStateGame.h"
#include "common/PlayScript.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace {

// A map object of any kind that blocks passage when told to.
class AutomapFurnishing : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry*) const override { return blocks; }
  bool blocks = false;
};

// A 35 x 35 dungeon window (r = 7) on a floor of the map's default object.
struct AutomapDungeon {
  AutomapDungeon() {
    previousTable = SGame::mapObjectTable;
    SGame::mapObjectTable = &objects;
    floor = Add(2);
    auto level = std::make_unique<SDungeonMap>(nullptr, &world);
    level->name = "base_d9";
    level->AllocExploredBits();
    level->floorObject = objects.ObjectAt(floor);
    world.currentMap = level.get();
    world.maps.push_back(std::move(level));
    state.BuildWindowTables(7, 35);
    state.AllocateWindow();
    state.world = &world;
    state.map = world.currentMap;
    std::fill(std::begin(state.sectionMaps), std::end(state.sectionMaps), world.currentMap);
    state.cellX = state.cellY = 17;
  }
  ~AutomapDungeon() { SGame::mapObjectTable = previousTable; }

  uint16_t Add(uint8_t kind, bool blocks = false) {
    auto object = std::make_unique<AutomapFurnishing>();
    object->kind = kind;
    object->blocks = blocks;
    object->imageIndexes.push_back(1);
    objects.objects.Add(std::move(object));
    return uint16_t(objects.objects.Size() - 1);
  }
  SMapCell& Cell(int x, int y) { return *state.GetCell(x, y); }
  SMapWindowIcons Icons(int x, int y) const { return state.automapWindow.GetIcons(x, y); }

  SMapObjects objects;
  SMapObjects* previousTable = nullptr;
  uint16_t floor = 0;
  SDungeonWorld world;
  SStateGame state;
};

TEST(SStateGameAutomap, EachCellShowsTheIconsOfItsObjects) {
  AutomapDungeon d;
  const uint16_t wall = d.Add(5);
  // Passages between walls: west and east walls make a north-south passage.
  for (int x : {10, 12}) d.Cell(x, 10).section3Object = wall;
  for (int y : {9, 11}) d.Cell(15, y).section3Object = wall;
  const struct {
    int x, y;
    uint8_t kind;
    bool blocks;
    uint16_t centre;
  } centres[] = {
      {11, 10, 20, false, 15},  // a door between west and east walls
      {15, 10, 22, false, 16},  // a gate between north and south walls
      {20, 5, 33, false, 34},   // stairs in the open
      {21, 5, 35, false, 53},   // a web
      {22, 5, 37, false, 51},   // a wall of force
      {23, 5, 25, false, 37},   // a teleport
      {24, 5, 15, false, 19},   // a hatch
      {25, 5, 31, false, 17},   // a plate
      {26, 5, 42, false, 39},   // a trap
      {27, 5, 13, false, 18},   // a flower
      {28, 5, 7, true, 1},      // a statue in the way
      {29, 5, 8, false, 0},     // a tree one can walk under
      {30, 5, 4, true, 0},      // a cauldron is no decoration
      {20, 6, 1, false, 41},    // a texture
  };
  for (const auto& c : centres) d.Cell(c.x, c.y).section3Object = d.Add(c.kind, c.blocks);
  // A wall cell with a lever on its south face and a banner on its west face.
  d.Cell(20, 20).section3Object = wall;
  d.Cell(20, 20).sideObject[2] = d.Add(16);
  d.Cell(20, 20).sideObject[3] = d.Add(6);
  d.Cell(21, 20).sideObject[1] = d.Add(14);  // a chest by the east side of an open cell
  d.state.InvalidateView();

  for (const auto& c : centres) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind));
    EXPECT_EQ(d.Icons(c.x, c.y).centre, c.centre);
  }
  EXPECT_EQ(d.Icons(3, 3).ground, 54) << "the default floor";
  EXPECT_EQ(d.Icons(3, 3).centre, 0);
  const SMapWindowIcons walled = d.Icons(20, 20);
  EXPECT_EQ(walled.centre, 41);
  // Icons of a side run north, west, south, east.
  EXPECT_EQ(walled.side[2], 22) << "levers";
  EXPECT_EQ(walled.side[3], 43) << "the banner, a hidden wall decoration";
  EXPECT_EQ(walled.side[0], 0);
  EXPECT_EQ(d.Icons(21, 20).side[1], 14) << "containere";
}

TEST(SStateGameAutomap, TheControlReadsTheStatesWindow) {
  AutomapDungeon d;
  d.state.subX = 0x4000;
  d.state.facing = -90;
  const SMapWindowLookup& window = d.state.automapWindow;
  EXPECT_EQ(window.CurrentMap(), d.world.currentMap);
  EXPECT_EQ(window.WindowSize(), 35);
  EXPECT_EQ(window.BorderWidth(), 0);
  EXPECT_FALSE(window.IsSurfaceWindow());
  EXPECT_EQ(window.PlayerCol(), 17);
  EXPECT_EQ(window.PlayerSubX(), 0x4000);
  EXPECT_EQ(window.Facing(), 270);
  EXPECT_EQ(std::string(window.GetMapNameAt(4, 5)), "base_d9");
  EXPECT_EQ(window.GetMapCell(4, 5), &d.Cell(4, 5));
  EXPECT_EQ(window.GetMapCell(35, 5), nullptr);
  // Outside the window a cell has no icons rather than another cell's.
  EXPECT_EQ(window.GetIcons(-1, 0).ground, 0);
  EXPECT_FALSE(window.IsExplored(4, 5));
  d.world.currentMap->MarkCellExplored(4, 5);
  EXPECT_TRUE(window.IsExplored(4, 5));

  // Monsters are looked up in the map of the cell whose ids were read last.
  auto rat = std::make_unique<SMonster>();
  rat->id = 3;
  const SMonster* placed = rat.get();
  d.world.currentMap->monsters.push_back(std::move(rat));
  SStateGame::SetOccupant(d.Cell(6, 7), 2, 3);
  uint8_t ids[2] = {9, 9};
  window.GetMonsterIds(6, 7, ids);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], 3);
  EXPECT_EQ(window.FindMonster(3), placed);
  EXPECT_EQ(window.FindMonster(4), nullptr);
}

class ExplorationAutomap : public OrvaneTest::SampleGameTest {};

// A new game places the automap in the side panel where the layout puts it, reading the state's window.
TEST_F(ExplorationAutomap, ANewGameShowsTheAutomapInTheSidePanel) {
  StartGame();
  OrvaneTools::PlayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("newgame Joueur 2 2,5,1,8,15,14\nwait 2\n", "test", &error)) << error;
  ASSERT_TRUE(driver->Run(script, &error)) << error;
  SStateGame& s = *game().stateGame;
  ASSERT_NE(s.automap, nullptr);
  const SGameMapCtrl& automap = *s.automap;
  EXPECT_EQ(automap.id, 535);
  EXPECT_EQ(automap.x, s.automapRect.x);
  EXPECT_EQ(automap.width, s.automapRect.width);
  EXPECT_EQ(automap.viewX, automap.x + automap.centreCol * SGameMapCtrl::kCellSize);
  EXPECT_EQ(automap.draggable, 0);
  EXPECT_NE(std::find(s.children.begin(), s.children.end(), &automap), s.children.end());
  // The player's cell is explored and shows its ground.
  EXPECT_TRUE(s.automapWindow.IsExplored(s.cellX, s.cellY));
  const uint16_t ground = s.automapWindow.GetIcons(s.cellX, s.cellY).ground;
  EXPECT_TRUE(ground == 54 || ground == 59 || ground == 60) << ground;
}

// The village square and the eight tiles around it make a whole surface window; the automap marks the
// centre tile's edges.
TEST_F(ExplorationAutomap, TheVillageSquareIsAWholeSurfaceWindow) {
  StartGame();
  OrvaneTools::PlayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("newgame Joueur 2 2,5,1,8,15,14\nwait 2\n", "test", &error)) << error;
  ASSERT_TRUE(driver->Run(script, &error)) << error;
  SStateGame& s = *game().stateGame;
  // As a new game starts at its entry: the move, then the sky and the view.
  s.MoveToMapObject("base_village", 0);
  ASSERT_NE(s.map, nullptr);
  EXPECT_EQ(s.map->name, "base_s0804");
  for (const SDungeonMap* section : s.sectionMaps) EXPECT_NE(section, nullptr);
  EXPECT_EQ(std::string(s.sectionMaps[0]->name), "base_s0703");
  EXPECT_EQ(std::string(s.sectionMaps[8]->name), "base_s0905");
  EXPECT_TRUE(s.automapWindow.IsSurfaceWindow());
  EXPECT_EQ(s.automapWindow.BorderWidth(), s.radius);
  EXPECT_EQ(s.cellX, s.radius + 10);
  EXPECT_EQ(s.automapWindow.GetIcons(s.cellX, s.cellY).ground, 54);
  OrvaneTools::PlayScript frames;
  ASSERT_TRUE(frames.Parse("wait 2\n", "test", &error)) << error;
  ASSERT_TRUE(driver->Run(frames, &error)) << error;
  EXPECT_EQ(s.map->name, "base_s0804") << "still in the village when drawn";
  EXPECT_NE(s.surfaceWindow, 0);
  EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), "exploration_village"));
}

}  // namespace
