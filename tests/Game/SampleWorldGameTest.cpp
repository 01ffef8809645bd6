// The built packages opened as a new game opens them, through the whole world loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Core/SFileStore.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemList.h"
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

  OrvaneTest::LoadedDungeonCells loaded(*map);
  const std::vector<SMapCell>& cells = loaded.cells;
  const OrvaneTest::ExplorationRecorder& recorder = loaded.recorder;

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
  // The chests' piles lie in no cell; the chain mail lies on its plate.
  EXPECT_EQ(recorder.placedPiles, (std::vector<uint8_t>{3}));
  EXPECT_EQ(cells[10 * map->width + 4].pileSlot, 3);
  EXPECT_EQ(cells[4 * map->width + 3].pileSlot, 0);
  EXPECT_GE(map->FindItemPileById(1)->entries.Size(), 1) << "the chest's loot is generated on entry";
  map->exploration = nullptr;
}

// The 3 x 3 tiles around the village square into one window of 63 x 63 cells (a border of 21), each
// tile at its place: cells with their entries, the townsfolk and the east field's pile placed.
TEST_F(SampleWorldGame, TheTilesAroundTheVillageSquareLoadIntoOneWindow) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  constexpr int kTile = 21, kWindow = 3 * kTile;
  std::vector<SMapCell> cells(kWindow * kWindow);
  std::vector<SMapCellLayer> layers(kWindow * kWindow);
  constexpr uint16_t kMarker = 0xABCD;
  for (SMapCell& cell : cells) cell.section1Object = kMarker;
  OrvaneTest::ExplorationRecorder recorder;
  recorder.grid = cells.data();
  recorder.gridSize = kWindow;
  for (int ty = 3; ty <= 5; ++ty) {
    for (int tx = 7; tx <= 9; ++tx) {
      const std::string name = "base_s0" + std::to_string(tx) + "0" + std::to_string(ty);
      SDungeonMap* tile = g.worldList.FindMap(name.c_str());
      ASSERT_NE(tile, nullptr) << name;
      ASSERT_TRUE(tile->IsSurfaceTile()) << name;
      tile->exploration = &recorder;
      tile->LoadSurfaceTile(0, 0, kTile, kTile, (tx - 7) * kTile, (ty - 3) * kTile, cells.data(),
                            layers.data(), kWindow);
      tile->PlaceNpcMonstersInRect(0, 0, kTile, kTile);
      tile->exploration = nullptr;
    }
  }
  SDungeonMap* village = g.worldList.FindMap("base_s0804");
  EXPECT_EQ(village->windowOffsetX, kTile);
  EXPECT_EQ(village->windowOffsetY, kTile);
  auto at = [&](int x, int y) -> const SMapCell& { return cells[y * kWindow + x]; };

  // The sign and the stairs stand in their cells with their entries.
  for (const char* name : {"base_s0804_sign", "base_s0804_stairs", "base_s0804_well"}) {
    const SMapEntry* entry = village->FindEntryByName(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(at(kTile + entry->x, kTile + entry->y).section3Entry, entry->id) << name;
  }
  EXPECT_EQ(at(kTile + 16, kTile + 11).section3Object,
            g.mapObjects.IndexOf(g.mapObjects.Find("bres_stair01")));
  ASSERT_NE(village->FindEntryByName("base_start"), nullptr);
  // The elder and the two villagers, each at its cell; their goods piles are not on the ground.
  EXPECT_EQ(recorder.placedMonsters, (std::vector<uint8_t>{40, 41, 42}));
  EXPECT_EQ(at(kTile + 8, kTile + 8).occupantSlots, 40);
  EXPECT_EQ(at(kTile + 4, kTile + 10).occupantSlots, 41);
  EXPECT_EQ(at(kTile + 16, kTile + 10).occupantSlots, 42);
  for (uint8_t id : {40, 41, 42}) {
    ASSERT_NE(village->FindItemPileById(id), nullptr) << int(id);
    EXPECT_TRUE(village->FindItemPileById(id)->flags & SItemList::kFlagLootGenerated) << int(id);
  }
  // The merchant's stock in the north meadow, one tile up, and the smith's in the east field, one
  // tile to the right: each the first pile of its tile.
  EXPECT_EQ(recorder.placedPiles, (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(at(kTile + 7, 10).pileSlot, 1);
  EXPECT_EQ(at(2 * kTile + 15, kTile + 8).pileSlot, 1);
  // Every cell of the window was written by its tile.
  int untouched = 0;
  for (const SMapCell& cell : cells) untouched += cell.section1Object == kMarker;
  EXPECT_EQ(untouched, 0);
}

// A seed of fuzz_save (see fuzz/corpus/fuzz_save/README.md): a save right after a new game on the
// sample world, with the first dungeon level visited, so its world and map records hold state.
TEST_F(SampleWorldGame, AVisitedMapSaveIsTheFuzzSeedAndReloadsEqual) {
  StartGame();
  SGame& g = game();
  ASSERT_TRUE(g.saveManager.StartNewGame());
  SDungeonMap* map = g.worldList.FindMap("base_d1");
  ASSERT_NE(map, nullptr);
  OrvaneTest::LoadedDungeonCells{*map};                      // visited: its cells loaded once
  for (int x = 2; x < 12; ++x) map->MarkCellExplored(x, 3);  // partly explored
  g.currentWorld->currentMap = map;
  // The party at the foot of the stairs, where coming down puts it.
  g.Exploration()->cellX = 19;
  g.Exploration()->cellY = 8;

  ASSERT_TRUE(g.saveManager.WriteSave("fuzzseed.save"));
  std::ifstream in(g.fileStore->GetPath("fuzzseed.save"), std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_TRUE(OrvaneTest::MatchesCommittedSeed(OrvaneTest::WithFixedDates(bytes),
                                               "fuzz/corpus/fuzz_save/visited.save"));
  ASSERT_TRUE(g.saveManager.LoadSave("fuzzseed.save"));

  // Reloaded, the game saves again byte for byte what it was saved from: every record (player, world,
  // maps, exploration, inventory) reads back every field it writes. Same name: the file's header holds it.
  ASSERT_TRUE(g.saveManager.WriteSave("fuzzseed.save"));
  std::ifstream again(g.fileStore->GetPath("fuzzseed.save"), std::ios::binary);
  std::vector<uint8_t> againBytes{std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(OrvaneTest::WithFixedDates(againBytes) == OrvaneTest::WithFixedDates(bytes));
  g.fileStore->DeleteFile("fuzzseed.save");
}

// The saves the game wrote on the sample data (the fuzz seeds) pass every check of a load: the
// checks refuse only what the game never writes.
TEST_F(SampleWorldGame, EverySampleSaveTheGameWroteLoads) {
  StartGame();
  SGame& g = game();
  for (const char* name : {"visited.save", "newgame.save", "quicksave.save"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path seed =
        std::filesystem::path(ORVANE_SOURCE_DIR) / "fuzz/corpus/fuzz_save" / name;
    std::ifstream in(seed, std::ios::binary);
    ASSERT_TRUE(in) << seed;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    {
      std::ofstream out(g.fileStore->GetPath("sample.save"), std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    EXPECT_TRUE(g.saveManager.LoadSave("sample.save"));
    EXPECT_NE(g.currentWorld, nullptr);
  }
  g.fileStore->DeleteFile("sample.save");
}

}  // namespace
