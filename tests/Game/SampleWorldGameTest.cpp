// The built packages opened as a new game opens them, through the whole world loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "Core/SFileStore.h"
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
#include "support/Golden.h"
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
  // The rat in the corridor, the wolf in its den.
  ASSERT_EQ(map->monsters.size(), 2u);
  EXPECT_EQ(map->monsters[0]->type, g.monsterTypes.FindType("base_rat"));
  EXPECT_EQ(map->monsters[1]->type, g.monsterTypes.FindType("base_wolf"));
  EXPECT_EQ(recorder.placedMonsters, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(cells[6 * map->width + 10].occupantSlots, 1);
  EXPECT_EQ(cells[2 * map->width + 19].occupantSlots, 2);
  EXPECT_EQ(recorder.placedPiles, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(cells[4 * map->width + 3].pileSlot, 1);
  EXPECT_EQ(cells[1 * map->width + 17].pileSlot, 2);
  EXPECT_GE(map->FindItemPileById(1)->entries.Size(), 1) << "the chest's loot is generated on entry";
  map->exploration = nullptr;
}

// A seed of fuzz_save (see fuzz/corpus/fuzz_save/README.md): a save right after a new game on the
// sample world, with the first dungeon level visited, so its world and map records hold state.
TEST_F(SampleWorldGame, AVisitedMapSaveIsTheFuzzSeedAndReloadsEqual) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SDungeonMap* map = g.worldList.FindMap("base_d1");
  ASSERT_NE(map, nullptr);
  OrvaneTest::ExplorationRecorder recorder;
  map->exploration = &recorder;
  std::vector<SMapCell> cells(map->width * map->height);
  std::vector<SMapCellLayer> layers(map->width * map->height);
  recorder.grid = cells.data();
  recorder.gridSize = map->width;
  map->LoadDungeonCells(cells.data(), layers.data());
  map->exploration = nullptr;
  for (int x = 2; x < 12; ++x) map->MarkCellExplored(x, 3);  // partly explored
  g.currentWorld->currentMap = map;

  ASSERT_TRUE(g.saveManager.WriteSave("fuzzseed.save"));
  std::ifstream in(g.fileStore->GetPath("fuzzseed.save"), std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_TRUE(
      OrvaneTest::MatchesCommittedSeed(OrvaneTest::WithFixedDates(bytes), "fuzz/corpus/fuzz_save/visited.save"));
  ASSERT_TRUE(g.saveManager.LoadSave("fuzzseed.save"));

  // Reloaded, the game saves again byte for byte what it was saved from: every record (player, world,
  // maps, exploration, inventory) reads back every field it writes. Same name: the file's header holds it.
  ASSERT_TRUE(g.saveManager.WriteSave("fuzzseed.save"));
  std::ifstream again(g.fileStore->GetPath("fuzzseed.save"), std::ios::binary);
  std::vector<uint8_t> againBytes{std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(OrvaneTest::WithFixedDates(againBytes) == OrvaneTest::WithFixedDates(bytes));
  g.fileStore->DeleteFile("fuzzseed.save");
}

}  // namespace
