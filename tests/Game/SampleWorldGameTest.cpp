// The built packages opened as a new game opens them, through the whole world loader.
#include <gtest/gtest.h>

#include <vector>

#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SItemList.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "Objects/SMapObjects.h"
#include "Objects/SMonsterType.h"
#include "support/ExplorationRecorder.h"
#include "support/SampleGameTest.h"

namespace {

using SampleWorldGame = OrvaneTest::SampleGameTest;

TEST_F(SampleWorldGame, ANewGameLoadsTheFirstDungeonLevelIntoAGrid) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  ASSERT_NE(g.worldList.FindWorld("bres"), nullptr);
  ASSERT_EQ(g.currentWorld, g.worldList.FindWorld("base"));
  EXPECT_NE(g.mapObjects.Find("bres_door01"), nullptr) << "the shared tables hold the packages' records";

  SDungeonMap* map = g.worldList.FindMap("base_d1");
  ASSERT_NE(map, nullptr);
  ASSERT_FALSE(map->IsSurfaceTile());
  EXPECT_NE(map->floorObject, nullptr);
  SDungeonMap* found = nullptr;
  ASSERT_NE(g.currentWorld->FindEntry("base_d1_door", &found), nullptr);
  EXPECT_EQ(found, map);

  OrvaneTest::ExplorationRecorder recorder;
  map->exploration = &recorder;
  std::vector<SMapCell> cells(map->width * map->height);
  std::vector<SMapCellLayer> layers(map->width * map->height);
  recorder.grid = cells.data();
  recorder.gridSize = map->width;
  map->LoadDungeonCells(cells.data(), layers.data());

  const SMapCell& door = cells[3 * map->width + 7];
  EXPECT_EQ(door.section3Object, g.mapObjects.IndexOf(g.mapObjects.Find("bres_door01")));
  EXPECT_EQ(door.section3Entry, map->FindEntryByName("base_d1_door")->id);
  ASSERT_EQ(map->monsters.size(), 1u);
  EXPECT_EQ(map->monsters[0]->type, g.monsterTypes.FindType("base_rat"));
  EXPECT_EQ(recorder.placedMonsters, std::vector<uint8_t>{1});
  EXPECT_EQ(cells[6 * map->width + 10].occupantSlots, 1);
  EXPECT_EQ(recorder.placedPiles, std::vector<uint8_t>{1});
  EXPECT_EQ(cells[4 * map->width + 3].pileSlot, 1);
  EXPECT_GE(map->FindItemPileById(1)->entries.Size(), 1) << "the chest's loot is generated on entry";
  map->exploration = nullptr;
}

}  // namespace
