#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaVariant.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffectList.h"
#include "Game/SSaveManager.h"
#include "MapObjects/SMapObject.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemList.h"
#include "Objects/SLootSpec.h"
#include "Objects/SMonsterType.h"
#include "Objects/TablesGame.h"
#include "support/ExplorationRecorder.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

// The id of a monster or pile just made, -1 when none was: a refusal fails the check, not the run.
template <typename Made>
int IdMade(const Made* made) {
  return made != nullptr ? int(made->id) : -1;
}

using OrvaneTest::Bytes;
using OrvaneTest::FatalHead;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

constexpr int kVersion = 133;
constexpr uint16_t kBase = 6000;

// A world database holding only the records given, by id.
Bytes Image(const std::map<uint16_t, Bytes>& records) {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName("OrvaneBase");
  for (const auto& [id, bytes] : records)
    writer.AddRecord(id, bytes.data(), static_cast<uint32_t>(bytes.size()));
  Bytes image;
  writer.BuildImage(image);
  return image;
}

// Two local map objects and a variant; a monster type and a townsperson type.
struct SmallWorld {
  SmallWorld() {
    rat.name.SetName("base_rat");
    rat.maxHitPoints = 40;
    trader.name.SetName("base_trader");
    trader.category = SMonsterType::kCategoryPerson;
    world.localMonsterTypes = {nullptr, &rat, &trader};
    world.localMapObjects = {nullptr, &wall, &door};
    world.localMediaVariants = {nullptr, &grass};
    world.mapObjectIndexes = {0xFFFF, 10, 11};
    world.mediaVariantIndexes = {0xFFFF, 20};
  }
  SMonsterType rat;
  SMonsterType trader;
  SMapObject wall;
  SMapObject door;
  SMediaVariant grass;
  SDungeonWorld world;
};

// Entries 1 (released) and 2 (dead), nextEntryId 3.
const Bytes kEntries = {'I', 3,    2, 0, 0,   0,   'e', '1', 0, 0, 0, 1, 0, 2,
                        3,   0x01, 0, 0, 'e', '2', 0,   0,   0, 2, 0, 4, 5, 0x02};
// Monsters 1 (of entry 1), 2 (of the dead entry 2: dropped) and 3 (free), nextMonsterId 9.
const Bytes kMonsters = {3, 0, 0, 0, 9, 0, 1, 0, 1, 2, 1, 2, 3, 0, 1,
                         0, 2, 2, 2, 4, 5, 0, 1, 0, 3, 0, 0, 6, 6, 0};
// Pile 1: persistent, at (6, 7), no loot; nextPileId 4.
const Bytes kPiles = {1, 0, 4, 'K', 1, 1, 6, 7, 0, 0};
// A trader (1) at (1, 1) with its goods pile 1, and a rat (2) there too; nextMonsterId 3.
const Bytes kPeople = {2, 0, 0, 0, 3, 0, 2, 0, 1, 0, 0, 1, 1, 1, 1, 0, 2, 0, 0, 1, 1, 0};
// Pile 1, on no cell: the trader's goods; nextPileId 2.
const Bytes kGoods = {1, 0, 2, 'K', 1, 0, 255, 255, 0, 0};
// A dungeon's cells for the area (1, 1, 2, 1): a wall side with a layer, then an empty cell.
const Bytes kDungeonCells = {'H', 0, 0x10, 0x80, 1, 0, 1, 0, 3, 0, 0x04, 0x00, 2, 0, 5, 0, 0, 0};

struct LoadedMap {
  explicit LoadedMap(std::map<uint16_t, Bytes> records, uint16_t flags = 0)
      : opened(Image(records), "OrvaneBase"), map(nullptr, &small.world) {
    map.exploration = &host;
    map.recordBase = kBase;
    map.name = "base_d1";
    map.flags = flags;
    map.width = map.height = map.IsSurfaceTile() ? 21 : 35;
    map.AllocExploredBits();
    SArchive archive(nullptr);
    map.LoadRecords(opened.file(), archive, kVersion);
  }
  SmallWorld small;
  OrvaneTest::ExplorationRecorder host;
  OrvaneTest::OpenedWorld opened;
  SDungeonMap map;
};

TEST(DungeonMap, HeaderByHandAcrossItsVersions) {
  SmallWorld small;
  struct Case {
    int version;
    Bytes bytes;
    uint16_t fog, colourA;
    uint8_t fogDistance, byteE;
  };
  const Bytes head = {'G', 'T', 0, 'b', 'a', 's', 'e', '_', 'd', '1', 0, 0, 0x02, 0x00};
  auto with = [&](Bytes tail) {
    Bytes bytes = head;
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  const std::vector<Case> cases = {
      {118, with({0x34, 0x12, 50, 0, 0x78, 0x56, 60, 0, 0x11, 0x11, 0x22, 0x22, 7,
                  1,    2,    3,  4, 0,    1,    0,  1, 0,    2,    0,    0,    0}),
       0x1234, 0x1111, 50, 7},
      {117, with({0x34, 0x12, 50, 0, 0x78, 0x56, 60, 0, 0x11, 0x11, 0x22, 0x22,
                  1,    2,    3,  4, 1,    0,    1,  0, 2,    0,    0,    0}),
       0x1234, 0x1111, 50, 255},
      // Before 117 the current fog is the map's and the colours keep their defaults.
      {116, with({0x78, 0x56, 60, 1, 2, 3, 4, 0, 1, 0, 1, 0, 2, 0, 0, 0}), 0x5678, 0xA534, 60, 255},
  };
  for (const Case& c : cases) {
    PdbRecord record = RecordOf(c.bytes, "OrvaneBase record 4090");
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    SDungeonMap map(nullptr, &small.world);
    map.LoadHeader(archive, c.version);
    EXPECT_EQ(archive.Remaining(), 0u) << c.version;
    EXPECT_EQ(map.title, "T");
    EXPECT_EQ(map.name, "base_d1");
    EXPECT_EQ(map.flags, 2);
    EXPECT_EQ(map.fogColour, c.fog) << c.version;
    EXPECT_EQ(map.fogDistance, c.fogDistance);
    EXPECT_EQ(map.mapFogColour, 0x5678);
    EXPECT_EQ(map.mapFogDistance, 60);
    EXPECT_EQ(map.colourA, c.colourA);
    EXPECT_EQ(map.byteE, c.byteE);
    EXPECT_EQ(map.areaX + map.areaY + map.areaW + map.areaH, 10);
    EXPECT_EQ(map.floorObject, &small.wall);
    EXPECT_EQ(map.ceilingObject, &small.door);
    EXPECT_EQ(map.ceilingTexture, nullptr);
    EXPECT_EQ(map.width, 35);
    EXPECT_EQ(map.explored.size(), 5u * 35);
  }

  // A surface tile: 21 x 21 cells, three bytes a row; a stored area past its edge is fatal.
  Bytes tile = {'G', 0, 'b', 0, 0x80, 0, 0, 0, 100, 19, 0, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PdbRecord record = RecordOf(tile, "OrvaneBase record 4090");
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SDungeonMap map(nullptr, &small.world);
  EXPECT_FATAL_DETAIL(map.LoadHeader(archive, 116), FatalHead("Game/SDungeonMap", 181),
                      "Map \"b\" stores cells (19, 0, 3, 5) outside its 21x21 in \"OrvaneBase record 4090\"");
  tile[9] = 18;
  record = RecordOf(tile, "OrvaneBase record 4090");
  archive.AttachRecord(record);
  map.LoadHeader(archive, 116);
  EXPECT_TRUE(map.IsSurfaceTile());
  EXPECT_EQ(map.width, 21);
  EXPECT_EQ(map.explored.size(), 3u * 21);

  // A local number past the world's table.
  Bytes far = with({0x78, 0x56, 60, 1, 2, 3, 4, 0, 3, 0, 0, 0, 0, 0, 0, 0});
  record = RecordOf(far, "OrvaneBase record 4090");
  archive.AttachRecord(record);
  EXPECT_FATAL_DETAIL(map.LoadHeader(archive, 116), FatalHead("Game/SDungeonMap", 180),
                      "Map object number 3 is not in the local table in \"OrvaneBase record 4090\"");
}

TEST(DungeonMap, RecordsByHand) {
  LoadedMap m({{kBase + 2, kMonsters}, {kBase + 3, kEntries}, {kBase + 4, kPiles}});
  ASSERT_EQ(m.map.entries.size(), 2u);
  EXPECT_EQ(m.map.nextEntryId, 3);
  EXPECT_STREQ(m.map.FindEntryByName("e2")->GetName(), "e2");
  EXPECT_EQ(m.map.FindEntryById(2)->x, 4);
  EXPECT_EQ(m.map.FindEntryById(0), nullptr);
  EXPECT_EQ(m.map.FindEntryByName("E1"), nullptr);
  ASSERT_EQ(m.map.monsters.size(), 2u) << "the monster of a dead entry is dropped";
  EXPECT_EQ(m.map.monsters[0]->id, 1);
  EXPECT_EQ(m.map.monsters[0]->hitPoints, 40);
  EXPECT_EQ(m.map.monsters[1]->id, 3);
  EXPECT_EQ(m.map.nextMonsterId, 9);
  EXPECT_EQ(m.map.FindMonsterOfEntry(*m.map.FindEntryById(1)), m.map.monsters[0].get());
  ASSERT_EQ(m.map.itemPiles.size(), 1u);
  EXPECT_EQ(m.map.itemPiles[0]->x, 6);
  EXPECT_EQ(m.map.nextPileId, 4);

  // Missing optional records leave their lists empty.
  LoadedMap bare({});
  EXPECT_TRUE(bare.map.entries.empty());
  EXPECT_TRUE(bare.map.monsters.empty());
  EXPECT_TRUE(bare.map.itemPiles.empty());

  const Bytes twoPiles = {2, 0, 4, 'K', 1, 1, 6, 7, 0, 0, 'K', 2, 0, 6, 8, 0, 0, 0};
  EXPECT_EQ(LoadedMap({{kBase + 4, twoPiles}}).map.itemPiles.size(), 2u);
  EXPECT_EQ(LoadedMap({{kBase + 2, kPeople}, {kBase + 4, kGoods}}).map.monsters.size(), 2u);
  // One byte of a record changed, beside the other records given, and the refusal it meets. A monster
  // of an entry the map does not have; an id given twice, or 0: cells and saves find entries, monsters
  // and piles by their ids; a townsperson whose goods pile the map lacks: its tile fills it when it
  // loads.
  struct Refusal {
    uint16_t record;
    Bytes bytes;
    size_t at;
    uint8_t value;
    std::map<uint16_t, Bytes> others;
    int line;
    std::string detail;
  };
  const Refusal refusals[] = {
      {kBase + 2,
       kMonsters,
       10,
       7,
       {{kBase + 3, kEntries}},
       243,
       "Monster 1 names entry 7, which the map lacks, in \"OrvaneBase record 6002\""},
      {kBase + 2,
       kMonsters,
       24,
       1,
       {{kBase + 3, kEntries}},
       244,
       "Monster 3 of map \"base_d1\" has the id 1 of a monster before it in \"OrvaneBase record 6002\""},
      {kBase + 2,
       kMonsters,
       16,
       0,
       {{kBase + 3, kEntries}},
       244,
       "Monster 2 of map \"base_d1\" has the id 0 in \"OrvaneBase record 6002\""},
      {kBase + 4,
       twoPiles,
       11,
       1,
       {},
       245,
       "Item pile 2 of map \"base_d1\" has the id 1 of a pile before it in \"OrvaneBase record 6004\""},
      {kBase + 4,
       twoPiles,
       4,
       0,
       {},
       245,
       "Item pile 1 of map \"base_d1\" has the id 0 in \"OrvaneBase record 6004\""},
      {kBase + 3,
       kEntries,
       23,
       1,
       {},
       247,
       "Map entry 2 of map \"base_d1\" has the id 1 of an entry before it in \"OrvaneBase record 6003\""},
      {kBase + 3,
       kEntries,
       11,
       0,
       {},
       247,
       "Map entry 1 of map \"base_d1\" has the id 0 in \"OrvaneBase record 6003\""},
      {kBase + 2,
       kPeople,
       13,
       1,
       {},
       246,
       "Townsperson 1 of map \"base_d1\" has the goods pile 1, which the map lacks, in \"OrvaneBase record "
       "6002\""},
      {kBase + 2,
       kPeople,
       13,
       0,
       {{kBase + 4, kGoods}},
       246,
       "Townsperson 1 of map \"base_d1\" has no goods pile in \"OrvaneBase record 6002\""},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.detail);
    std::map<uint16_t, Bytes> records = refusal.others;
    records[refusal.record] = refusal.bytes;
    records[refusal.record][refusal.at] = refusal.value;
    EXPECT_FATAL_DETAIL(LoadedMap{records}, FatalHead("Game/SDungeonMap", refusal.line), refusal.detail);
  }
  // A second entry of a name loads, and a look-up by the name finds the first.
  Bytes twoNamed = kEntries;
  twoNamed[19] = '1';
  LoadedMap named({{kBase + 3, twoNamed}});
  ASSERT_EQ(named.map.entries.size(), 2u);
  ASSERT_NE(named.map.FindEntryByName("e1"), nullptr);
  EXPECT_EQ(named.map.FindEntryByName("e1")->id, 1);
  EXPECT_EQ(named.map.FindEntryByName("e1")->x, 2);
  // A count past the record is the damage report, before anything is made.
  Bytes monsters = kMonsters;
  monsters[1] = 1;
  bool fatal = false;
  try {
    LoadedMap broken({{kBase + 2, monsters}, {kBase + 3, kEntries}});
  } catch (const OrvaneTest::FatalErrorException&) {
    fatal = true;
  }
  EXPECT_TRUE(fatal);
}

TEST(DungeonMap, IdsCountThenSearch) {
  SmallWorld small;
  SDungeonMap map;
  for (int i = 1; i <= 254; ++i) {
    SMonster* monster = map.SpawnMonster(&small.rat, 3, 4);
    ASSERT_NE(monster, nullptr);
    ASSERT_EQ(monster->id, i);
  }
  EXPECT_EQ(map.monsters[0]->hitPoints, 40);
  EXPECT_EQ(map.monsters[0]->flags, SMonster::kFlagAggressionFromType);
  EXPECT_EQ(map.nextMonsterId, 255);
  EXPECT_EQ(IdMade(map.SpawnMonster(&small.rat, 0, 0)), 255);
  EXPECT_EQ(map.SpawnMonster(&small.rat, 0, 0), nullptr) << "full";
  map.DeleteMonster(9);
  map.DeleteMonster(5);
  EXPECT_EQ(IdMade(map.SpawnMonster(&small.rat, 0, 0)), 5);
  EXPECT_EQ(IdMade(map.SpawnMonster(&small.rat, 0, 0)), 9);
  EXPECT_EQ(map.nextMonsterId, 255);

  // Townsfolk get a goods pile, which goes with them.
  SDungeonMap town;
  OrvaneTest::ExplorationRecorder host;
  town.exploration = &host;
  SMonster* trader = town.SpawnMonster(&small.trader, 1, 1);
  ASSERT_NE(trader, nullptr);
  ASSERT_NE(town.FindItemPileById(trader->pileId), nullptr);
  EXPECT_EQ(town.FindItemPileById(trader->pileId)->serial, 1u);
  EXPECT_EQ(town.FindItemPileById(trader->pileId)->x, 255);
  town.AddMonsterEffect(trader->id, 1, 1, 8, 0, nullptr);
  town.DeleteMonster(trader->id);
  EXPECT_TRUE(town.itemPiles.empty());
  EXPECT_TRUE(town.effectLists.empty());

  // With every pile id in use there is no pile, and so no townsperson.
  while (town.NewItemPile() != nullptr) {
  }
  EXPECT_EQ(town.itemPiles.size(), 255u);
  EXPECT_EQ(town.SpawnMonster(&small.trader, 1, 1), nullptr);

  // Script monsters of a type go, with their effects; others stay.
  SDungeonMap scripted;
  for (int i = 0; i < 3; ++i) scripted.SpawnMonster(&small.rat, 0, 0);
  scripted.monsters[0]->flags |= SMonster::kFlagCreatedByScript;
  scripted.monsters[2]->flags |= SMonster::kFlagCreatedByScript;
  scripted.AddMonsterEffect(3, 1, 1, 8, 0, nullptr);
  scripted.RemoveScriptMonsters(&small.rat);
  ASSERT_EQ(scripted.monsters.size(), 1u);
  EXPECT_EQ(scripted.monsters[0]->id, 2);
  EXPECT_TRUE(scripted.effectLists.empty());
  std::unique_ptr<SMonster> detached = scripted.DetachMonster(scripted.monsters[0].get());
  EXPECT_EQ(detached->id, 2);
  EXPECT_TRUE(scripted.monsters.empty());
}

// A world whose stored counters lag behind its own ids: a new pile or monster never takes an id in use,
// or a floor pile would be the shop's stock to every lookup.
TEST(DungeonMap, ANewIdStepsOverTheIdsTheMapHolds) {
  Bytes piles = kPiles;
  piles[2] = 1;  // the counter left at 1 beside pile 1
  LoadedMap m({{kBase + 4, piles}});
  SItemList* stock = m.map.FindItemPileById(1);
  ASSERT_NE(stock, nullptr);
  SItemList* floor = m.map.NewItemPile();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->id, 2);
  EXPECT_EQ(m.map.FindItemPileById(1), stock);
  EXPECT_EQ(IdMade(m.map.NewItemPile()), 3);
  // A counter of 0 names nothing, and one that runs into 255 searches.
  m.map.nextPileId = 0;
  EXPECT_EQ(IdMade(m.map.NewItemPile()), 4);
  m.map.nextPileId = 254;
  EXPECT_EQ(IdMade(m.map.NewItemPile()), 254);
  EXPECT_EQ(m.map.nextPileId, 255);
  m.map.nextPileId = 253;
  EXPECT_EQ(IdMade(m.map.NewItemPile()), 253);
  EXPECT_EQ(IdMade(m.map.NewItemPile()), 5) << "254 is taken: the lowest free id";

  SmallWorld small;
  SDungeonMap map;
  ASSERT_EQ(IdMade(map.SpawnMonster(&small.rat, 1, 1)), 1);
  map.nextMonsterId = 1;
  EXPECT_EQ(IdMade(map.SpawnMonster(&small.rat, 1, 1)), 2);
}

TEST(DungeonMap, DungeonCellsIntoTheGrid) {
  LoadedMap m({{kBase, kDungeonCells}, {kBase + 2, kMonsters}, {kBase + 3, kEntries}, {kBase + 4, kPiles}});
  m.map.areaX = 1;
  m.map.areaY = 1;
  m.map.areaW = 2;
  m.map.areaH = 1;
  std::vector<SMapCell> cells(35 * 35);
  std::vector<SMapCellLayer> layers(35 * 35);
  cells[0].sideObject[1] = 77;  // left from another map: cleared
  m.host.grid = cells.data();
  m.host.gridSize = 35;
  m.host.gameMinutes = 500;
  m.map.LoadDungeonCells(cells.data(), layers.data());
  EXPECT_EQ(m.map.lastVisit, 500u);
  EXPECT_EQ(cells[0].sideObject[1], SMapCell::kNone);
  EXPECT_EQ(cells[36].sideObject[0], 10);
  EXPECT_EQ(cells[36].sideTexture[0], 20);
  EXPECT_EQ(layers[36].section3Object, 11);
  EXPECT_EQ(layers[36].section3Entry, 5);
  EXPECT_EQ(cells[37].sideObject[0], SMapCell::kNone);
  EXPECT_EQ(m.host.placedMonsters, (std::vector<uint8_t>{1, 3})) << "of a released entry, and free";
  EXPECT_EQ(cells[3 * 35 + 2].occupantSlots, 1u);
  EXPECT_EQ(m.host.placedPiles, (std::vector<uint8_t>{1}));
  EXPECT_EQ(cells[7 * 35 + 6].pileSlot, 1);
  EXPECT_TRUE(m.map.itemPiles[0]->flags & SItemList::kFlagLootGenerated);

  // A monster whose entry is not released stays off the grid.
  m.map.FindEntryById(1)->flags = 0;
  m.host.placedMonsters.clear();
  m.map.LoadDungeonCells(cells.data(), layers.data());
  EXPECT_EQ(m.host.placedMonsters, (std::vector<uint8_t>{3}));

  // The wrong loader, and a dungeon without its cells.
  m.map.flags = SDungeonMap::kFlagSurfaceTile;
  EXPECT_FATAL_AT(m.map.LoadDungeonCells(cells.data(), layers.data()), "Game/SDungeonMap", 1104);
  LoadedMap bare({});
  EXPECT_FATAL_DETAIL(bare.map.LoadDungeonCells(cells.data(), layers.data()),
                      FatalHead("Game/SDungeonMap", 1105),
                      "The cell record is missing in map \"base_d1\" of \"OrvaneBase\"");
  Bytes wrongTag = kDungeonCells;
  wrongTag[0] = 'G';
  LoadedMap tagged({{kBase, wrongTag}});
  bool fatal = false;
  try {
    tagged.map.LoadDungeonCells(cells.data(), layers.data());
  } catch (const OrvaneTest::FatalErrorException&) {
    fatal = true;
  }
  EXPECT_TRUE(fatal);
}

TEST(DungeonMap, AWeekAwayRestocks) {
  // Pile 7 persistent, pile 8 not; both with one loot line in the database.
  const Bytes piles = {2, 0, 9, 'K', 7, 1, 1, 1, 0, 0, 'K', 8, 0, 2, 2, 0, 0, 0};
  LoadedMap m({{kBase, kDungeonCells}, {kBase + 2, kMonsters}, {kBase + 3, kEntries}, {kBase + 4, piles}});
  std::vector<SMapCell> cells(35 * 35);
  std::vector<SMapCellLayer> layers(35 * 35);
  m.host.gameMinutes = 100;
  m.map.LoadDungeonCells(cells.data(), layers.data());
  SItemList* seven = m.map.FindItemPileById(7);
  m.map.DeleteItemPile(8);
  m.map.DeleteMonster(3);
  m.map.AddMonsterEffect(1, 2, 0, 8, 0, nullptr);

  m.host.gameMinutes = 100 + 10080;
  m.map.LoadDungeonCells(cells.data(), layers.data());
  EXPECT_EQ(m.map.FindItemPileById(8), nullptr) << "a week to the minute is not yet a reset";
  EXPECT_EQ(m.map.monsters.size(), 1u);

  m.host.gameMinutes = 100 + 10080 + 1 + 10080 + 1;
  m.map.lastVisit = 100;
  m.map.LoadDungeonCells(cells.data(), layers.data());
  EXPECT_EQ(m.map.lastVisit, m.host.gameMinutes);
  ASSERT_EQ(m.map.itemPiles.size(), 2u);
  EXPECT_EQ(m.map.FindItemPileById(7), seven) << "a persistent pile keeps what the player left";
  EXPECT_EQ(seven->flags, SItemList::kFlagPersistent | SItemList::kFlagLootGenerated);
  ASSERT_NE(m.map.FindItemPileById(8), nullptr);
  EXPECT_EQ(m.map.FindItemPileById(8)->x, 2);
  EXPECT_EQ(m.map.monsters.size(), 2u);
  EXPECT_TRUE(m.map.effectLists.empty());
  EXPECT_EQ(m.map.nextPileId, 9);
}

// A tile storing the area (0, 0, 2, 2): an empty cell, a wall, an empty cell, a wall with a layer.
const Bytes kTileCells = {0,    0, 0x10, 0x00, 1, 0, 1, 0,    3,    0, 0, 0, 0x10,
                          0x80, 1, 0,    1,    0, 3, 0, 0x04, 0x00, 2, 0, 5, 0};
const Bytes kTileOffsets = {0, 0, 0, 0, 2, 0, 10, 0, 12, 0};

TEST(DungeonMap, ASurfaceRectangleThroughItsOffsets) {
  constexpr int kWindow = 25;
  auto loaded = [](Bytes offsets, Bytes monsters = Bytes()) {
    std::map<uint16_t, Bytes> records = {{kBase, kTileCells}, {kBase + 1, offsets}};
    // A record after the offsets gives theirs its exact size.
    records[kBase + 2] = monsters.empty() ? Bytes{0, 0, 0, 0, 1} : monsters;
    if (!monsters.empty()) records[kBase + 4] = kGoods;
    auto m = std::make_unique<LoadedMap>(records, SDungeonMap::kFlagSurfaceTile);
    m->map.areaW = m->map.areaH = 2;
    return m;
  };
  std::vector<SMapCell> cells(kWindow * kWindow);
  std::vector<SMapCellLayer> layers(kWindow * kWindow);
  for (SMapCell& cell : cells) cell.occupantSlots = 0xAB;
  auto at = [&](int x, int y) -> SMapCell& { return cells[y * kWindow + x]; };

  auto m = loaded(kTileOffsets);
  m->map.LoadSurfaceTile(1, 0, 2, 2, 5, 6, cells.data(), layers.data(), kWindow);
  EXPECT_EQ(at(5, 6).sideObject[0], 10);
  EXPECT_EQ(at(5, 6).occupantSlots, 0u);
  EXPECT_EQ(at(5, 7).sideObject[0], 10);
  EXPECT_EQ(layers[7 * kWindow + 5].section3Object, 11);
  EXPECT_EQ(at(6, 6).sideObject[0], SMapCell::kNone) << "outside the stored area: cleared";
  EXPECT_EQ(at(6, 6).occupantSlots, 0u);
  EXPECT_EQ(at(4, 6).occupantSlots, 0xABu) << "outside the rectangle: untouched";

  // An offset past the cell record, and an offset record too short for the area.
  Bytes far = kTileOffsets;
  far[6] = 200;
  m = loaded(far);
  EXPECT_FATAL_DETAIL(m->map.LoadSurfaceTile(0, 0, 2, 2, 0, 0, cells.data(), layers.data(), kWindow),
                      FatalHead("Game/SDungeonMap", 931),
                      "A cell offset lies outside the cell record in map \"base_d1\" of \"OrvaneBase\"");
  m = loaded(Bytes(kTileOffsets.begin(), kTileOffsets.end() - 4));  // the container adds two bytes
  EXPECT_FATAL_DETAIL(m->map.LoadSurfaceTile(0, 0, 2, 2, 0, 0, cells.data(), layers.data(), kWindow),
                      FatalHead("Game/SDungeonMap", 930),
                      "The cell offset record is missing or too short in map \"base_d1\" of \"OrvaneBase\"");
  // A rectangle past the window is the caller's fault.
  m = loaded(kTileOffsets);
  EXPECT_FATAL_AT(m->map.LoadSurfaceTile(0, 0, 21, 21, 5, 5, cells.data(), layers.data(), kWindow),
                  "Game/SDungeonMap", 929);
  // The wrong loader.
  LoadedMap dungeon({});
  EXPECT_FATAL_AT(dungeon.map.LoadSurfaceTile(0, 0, 1, 1, 0, 0, cells.data(), layers.data(), kWindow),
                  "Game/SDungeonMap", 928);

  // Without a cell record the whole rectangle is cleared.
  LoadedMap empty({}, SDungeonMap::kFlagSurfaceTile);
  empty.map.areaW = empty.map.areaH = 2;
  at(0, 0).sideObject[0] = 5;
  empty.map.LoadSurfaceTile(0, 0, 2, 2, 0, 0, cells.data(), layers.data(), kWindow);
  EXPECT_EQ(at(0, 0).sideObject[0], SMapCell::kNone);

  // Townsfolk: a free one needs its goods pile; the tile loader leaves placing them to the
  // townsfolk placers. A rat outside the source rectangle is not placed.
  m = loaded(kTileOffsets, kPeople);
  m->host.grid = cells.data();
  m->host.gridSize = kWindow;
  m->map.LoadSurfaceTile(0, 0, 1, 1, 3, 3, cells.data(), layers.data(), kWindow);
  EXPECT_TRUE(m->host.placedMonsters.empty());
  EXPECT_TRUE(m->map.FindItemPileById(1)->flags & SItemList::kFlagLootGenerated);
  m->map.PlaceNpcMonstersInRect(0, 0, 3, 3);
  EXPECT_EQ(m->host.placedMonsters, (std::vector<uint8_t>{1}));
  EXPECT_EQ(at(4, 4).occupantSlots, 1u) << "tile cell (1, 1) in the window's offset";
  // Goods gone since the map opened.
  m = loaded(kTileOffsets, kPeople);
  m->map.DeleteItemPile(1);
  EXPECT_FATAL_DETAIL(m->map.LoadSurfaceTile(0, 0, 1, 1, 3, 3, cells.data(), layers.data(), kWindow),
                      FatalHead("Game/SDungeonMap", 1012),
                      "Townsperson 1 has no goods pile in map \"base_d1\" of \"OrvaneBase\"");
}

// A tile with a free trader (pile 1 its goods) and a rat, over a game with item types.
class DungeonMapGoods : public OrvaneTest::TablesGame {};

TEST_F(DungeonMapGoods, ATownspersonsPileIsFilledFromItsTypesGoods) {
  AddItemType("base_bread", 5);
  LoadedMap m({{kBase, kTileCells}, {kBase + 1, kTileOffsets}, {kBase + 2, kPeople}, {kBase + 4, kGoods}},
              SDungeonMap::kFlagSurfaceTile);
  m.map.game = game.get();
  m.map.areaW = m.map.areaH = 2;
  auto bread = std::make_unique<SLootSpec>();
  bread->typeNumber = 1;
  bread->typeName = "base_bread";
  bread->count = 3;
  m.small.trader.loot.lootSpecs.Add(std::move(bread));
  SItemList* goods = m.map.FindItemPileById(1);
  ASSERT_NE(goods, nullptr);
  std::vector<SMapCell> cells(25 * 25);
  std::vector<SMapCellLayer> layers(25 * 25);
  m.map.LoadSurfaceTile(0, 0, 1, 1, 3, 3, cells.data(), layers.data(), 25);
  ASSERT_EQ(goods->Count(), 3) << "what a pickpocket finds";
  EXPECT_STREQ(goods->entries[0]->type->name.name, "base_bread");
  EXPECT_TRUE(goods->flags & SItemList::kFlagLootGenerated);
  goods->entries.DeleteAllAndFree();
  m.map.LoadSurfaceTile(0, 0, 1, 1, 3, 3, cells.data(), layers.data(), 25);
  EXPECT_EQ(goods->Count(), 0) << "goods are made once";
}

// The shared map-object table the cells' indexes lead to: 10 a teleport, 11 a door (the small world's
// local numbers 1 and 2).
struct SharedMapObjects {
  SharedMapObjects() {
    table.Init(nullptr);
    for (int kind : {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 25, 20, 24, 5, 1, 2, 4})
      table.objects.Add(table.CreateObject(kind));
    table.objects[10]->name.SetName("base_teleport");
    table.objects[11]->name.SetName("base_door");
    table.objects[12]->name.SetName("base_bridge");
    table.objects[13]->name.SetName("base_wall");
    table.objects[14]->name.SetName("base_torchwall");
    table.objects[14]->animated = 1;
    table.objects[15]->name.SetName("base_floor");
    // An arch that anyone walks through, though a wall is laid as the floor of its cell.
    table.objects[16]->name.SetName("base_arch");
    table.objects[16]->flags |= 0x8000;
    SGame::mapObjectTable = &table;
  }
  ~SharedMapObjects() { SGame::mapObjectTable = nullptr; }
  SMapObjects table;
};

// A stored area of two cells, (1, 1) empty and (2, 1) the cell given, in a dungeon's cell record and in
// a surface tile's with its offsets. A door asked whether it blocks needs an entry of the map, an
// active teleport draws its glow from section 4, a footbridge is drawn only on a layer, an animated
// centre is asked for its light, and a wall on a layer frames the layer's floor: the world opens only
// with them. Local objects: 1 the teleport, 2 the door, 3 the footbridge, 4 the wall, 5 an animated
// texture.
TEST(DungeonMap, ACentreThatPlayCannotTakeIsRefusedWhenTheWorldOpens) {
  SharedMapObjects shared;
  struct Case {
    Bytes cell;
    const char* fault;  // null: the map opens
  };
  const Case cases[] = {
      {{0x04, 0, 2, 0, 1, 0}, nullptr},  // the door of entry 1
      {{0x04, 0, 2, 0, 0, 0}, "Map object \"base_door\" at (2, 1) of map \"base_d1\" has no entry"},
      {{0x04, 0, 2, 0, 9, 0}, "Map object \"base_door\" at (2, 1) of map \"base_d1\" has no entry"},
      {{0x0C, 0, 1, 0, 0, 0, 1, 0, 0, 0}, nullptr},  // a teleport without an entry, its glow in section 4
      {{0x04, 0, 1, 0, 1, 0},
       "Map object \"base_teleport\" at (2, 1) of map \"base_d1\" has no glow in its cell's section 4"},
      {{0x04, 0, 3, 0, 0, 0},
       "Map object \"base_bridge\" at (2, 1) of map \"base_d1\" is a footbridge, which lies only on a layer"},
      {{0x00, 0x80, 0x04, 0, 3, 0, 0, 0}, nullptr},  // the footbridge on the cell's layer
      {{0x04, 0, 5, 0, 0, 0},
       "Map object \"base_torchwall\" at (2, 1) of map \"base_d1\" is an animated texture, which gives no "
       "light"},
      {{0x00, 0x80, 0x05, 0, 5, 0, 4, 0, 0, 0}, nullptr},  // the wall on a layer over a floor
      {{0x00, 0x80, 0x04, 0, 4, 0, 0, 0},
       "Map object \"base_wall\" at (2, 1) of map \"base_d1\" stands on a layer without an object in the "
       "layer's section 1"},
  };
  for (const Case& c : cases) {
    for (const bool surface : {false, true}) {
      SCOPED_TRACE(std::string(surface ? "surface: " : "dungeon: ") +
                   (c.fault != nullptr ? c.fault : "opens"));
      Bytes cells = {0, 0};
      cells.insert(cells.end(), c.cell.begin(), c.cell.end());
      std::map<uint16_t, Bytes> records = {{kBase + 3, kEntries}};
      if (surface) {
        records[kBase] = cells;
        records[kBase + 1] = {0, 0, 0, 0, 2, 0};
        records[kBase + 2] = {0, 0, 0, 0, 1};
      } else {
        cells.insert(cells.begin(), {'H', 0});
        records[kBase] = cells;
      }
      LoadedMap m(records, surface ? SDungeonMap::kFlagSurfaceTile : 0);
      m.small.world.mapObjectIndexes = {0xFFFF, 10, 11, 12, 13, 14};
      m.map.areaX = m.map.areaY = 1;
      m.map.areaW = 2;
      m.map.areaH = 1;
      if (c.fault == nullptr)
        m.map.CheckCells();
      else
        EXPECT_FATAL_DETAIL(m.map.CheckCells(), FatalHead("Game/SDungeonMap", 248),
                            std::string(c.fault) + ", in \"OrvaneBase record 6000\"");
    }
  }
}

// Who is placed where play cannot put them: a monster or a pile lying loose in rock, which no state of
// the cell's entries opens (no monster steps there, and no party stands there to take the pile), or an
// entry the party is put on by its name where it cannot stand as the world sets the cell. The stored
// area is (1, 1) and (2, 1): a floor, then the case's cell. Local objects: 2 a door, 4 a wall, 6 a floor,
// 7 an arch anyone walks through.
TEST(DungeonMap, WhoIsPlacedWherePlayCannotPutThemIsRefusedWhenTheWorldOpens) {
  SharedMapObjects shared;
  const Bytes floor = {0x01, 0, 6, 0, 0, 0};
  const Bytes rock = {0x04, 0, 4, 0, 0, 0};
  const Bytes wallFloor = {0x01, 0, 4, 0, 0, 0};
  const Bytes wallFloorArch = {0x05, 0, 4, 0, 0, 0, 7, 0, 0, 0};
  const Bytes wallOfEntry1 = {0x04, 0, 4, 0, 1, 0};
  const Bytes doorOfEntry1 = {0x04, 0, 2, 0, 1, 0};
  const Bytes doorOfEntry2 = {0x04, 0, 2, 0, 2, 0};
  struct Laid {
    const char* name;
    uint8_t x, y, flags, pile;
  };
  struct Case {
    const char* what;
    Bytes cell;  // at (2, 1)
    std::vector<Laid> entries;
    std::vector<std::pair<int, int>> monsters;
    std::vector<std::pair<uint8_t, uint8_t>> piles;
    uint16_t flags;  // the map's
    int line;        // the fatal's; 0: the map opens
    std::string fault;
  };
  const Case cases[] = {
      {"a monster in rock",
       rock,
       {},
       {{2, 1}},
       {},
       0,
       249,
       "Monster 1 of map \"base_d1\" stands at (2, 1), where \"base_wall\" blocks, in \"OrvaneBase record "
       "6002\""},
      {"a monster on a wall laid as the floor",
       wallFloor,
       {},
       {{2, 1}},
       {},
       0,
       249,
       "Monster 1 of map \"base_d1\" stands at (2, 1), where the wall \"base_wall\" is laid as the floor, in "
       "\"OrvaneBase record 6002\""},
      {"a monster under an arch on a wall laid as the floor", wallFloorArch, {}, {{2, 1}}, {}, 0, 0, ""},
      {"a monster in a wall its entry can take away",
       wallOfEntry1,
       {{"e1", 2, 1, 0x05, 0}},
       {{2, 1}},
       {},
       0,
       0,
       ""},
      {"a monster in a closed door", doorOfEntry1, {{"e1", 2, 1, 0x07, 0}}, {{2, 1}}, {}, 0, 0, ""},
      {"a monster beyond the stored cells",
       floor,
       {},
       {{3, 1}},
       {},
       0,
       249,
       "Monster 1 of map \"base_d1\" stands at (3, 1), beyond the map's stored cells, in \"OrvaneBase record "
       "6002\""},
      {"a pile lying loose in rock",
       rock,
       {},
       {},
       {{2, 1}},
       0,
       250,
       "Item pile 1 of map \"base_d1\" lies at (2, 1), where \"base_wall\" blocks, in \"OrvaneBase record "
       "6004\""},
      {"a chest's pile in the chest's wall", rock, {{"e1", 2, 1, 0x05, 1}}, {}, {{2, 1}}, 0, 0, ""},
      {"the start in rock",
       rock,
       {{"base_start", 2, 1, 0x01, 0}},
       {},
       {},
       0,
       252,
       "Entry 1 \"base_start\" of map \"base_d1\" puts the party at (2, 1), where \"base_wall\" blocks: it "
       "is "
       "the new game's start, in \"OrvaneBase record 6003\""},
      {"the start in a closed door",
       doorOfEntry2,
       {{"base_start", 2, 1, 0x01, 0}, {"e2", 2, 1, 0x07, 0}},
       {},
       {},
       0,
       252,
       "Entry 1 \"base_start\" of map \"base_d1\" puts the party at (2, 1), where \"base_door\" blocks: it "
       "is "
       "the new game's start, in \"OrvaneBase record 6003\""},
      {"the start in an open door",
       doorOfEntry2,
       {{"base_start", 2, 1, 0x01, 0}, {"e2", 2, 1, 0x05, 0}},
       {},
       {},
       0,
       0,
       ""},
      {"a prison's way out on a wall laid as the floor",
       wallFloor,
       {{"base_d1_jailexit", 2, 1, 0x01, 0}},
       {},
       {},
       0,
       252,
       "Entry 1 \"base_d1_jailexit\" of map \"base_d1\" puts the party at (2, 1), where the wall "
       "\"base_wall\" "
       "is laid as the floor: it is a prison's way out, in \"OrvaneBase record 6003\""},
      {"a town's portal in rock",
       rock,
       {{"base_d1townportal", 2, 1, 0x01, 0}},
       {},
       {},
       SDungeonMap::kFlagTown,
       252,
       "Entry 1 \"base_d1townportal\" of map \"base_d1\" puts the party at (2, 1), where \"base_wall\" "
       "blocks: "
       "it is the town portal's arrival, in \"OrvaneBase record 6003\""},
      {"that name where no town is", rock, {{"base_d1townportal", 2, 1, 0x01, 0}}, {}, {}, 0, 0, ""},
  };
  SmallWorld writer;
  for (const Case& c : cases) {
    for (const bool surface : {false, true}) {
      SCOPED_TRACE(std::string(surface ? "surface: " : "dungeon: ") + c.what);
      const SMapBounds bounds{surface ? 21 : 35, surface ? 21 : 35};
      const Bytes entries = Written([&](SArchive& a) {
        a.SerializeTag(SDungeonMap::kEntriesTag);
        uint8_t next = uint8_t(c.entries.size() + 1);
        a.SerializeByte(next);
        uint16_t count = uint16_t(c.entries.size());
        a.SerializeShort(count);
        for (size_t i = 0; i < c.entries.size(); ++i) {
          SMapEntry entry;
          entry.names = std::make_unique<SMapEntryNames>();
          entry.names->name = c.entries[i].name;
          entry.id = uint8_t(i + 1);
          entry.x = c.entries[i].x;
          entry.y = c.entries[i].y;
          entry.flags = c.entries[i].flags;
          entry.pileId = c.entries[i].pile;
          entry.Serialize(a, kVersion, bounds);
        }
      });
      const Bytes monsters = Written([&](SArchive& a) {
        uint32_t count = uint32_t(c.monsters.size());
        a.SerializeUInt(count);
        uint8_t next = uint8_t(count + 1);
        a.SerializeByte(next);
        for (size_t i = 0; i < c.monsters.size(); ++i) {
          SMonster monster;
          monster.type = &writer.rat;
          monster.id = uint8_t(i + 1);
          monster.x = c.monsters[i].first;
          monster.y = c.monsters[i].second;
          monster.Serialize(a, kVersion, writer.world, bounds);
        }
      });
      const Bytes piles = Written([&](SArchive& a) {
        uint16_t count = uint16_t(c.piles.size());
        a.SerializeShort(count);
        uint8_t next = uint8_t(count + 1);
        a.SerializeByte(next);
        for (size_t i = 0; i < c.piles.size(); ++i) {
          SItemList pile;
          pile.id = uint8_t(i + 1);
          pile.x = c.piles[i].first;
          pile.y = c.piles[i].second;
          pile.Serialize(a, kVersion, bounds);
        }
      });
      Bytes cells = floor;
      cells.insert(cells.end(), c.cell.begin(), c.cell.end());
      std::map<uint16_t, Bytes> records = {{kBase + 2, monsters}, {kBase + 3, entries}, {kBase + 4, piles}};
      if (surface) {
        records[kBase] = cells;
        records[kBase + 1] = {0, 0, 0, 0, uint8_t(floor.size()), 0};
      } else {
        cells.insert(cells.begin(), {'H', 0});
        records[kBase] = cells;
      }
      LoadedMap m(records, uint16_t(c.flags | (surface ? SDungeonMap::kFlagSurfaceTile : 0)));
      m.small.world.mapObjectIndexes = {0xFFFF, 10, 11, 12, 13, 14, 15, 16};
      m.map.areaX = m.map.areaY = 1;
      m.map.areaW = 2;
      m.map.areaH = 1;
      if (c.line == 0)
        m.map.CheckCells();
      else
        EXPECT_FATAL_DETAIL(m.map.CheckCells(), FatalHead("Game/SDungeonMap", c.line), c.fault);
    }
  }
}

TEST(DungeonMap, TheExploredBitmap) {
  SDungeonMap map;
  map.flags = SDungeonMap::kFlagSurfaceTile;
  map.width = map.height = 21;
  map.AllocExploredBits();
  EXPECT_EQ(map.GetExploredState(), 0);
  map.lastVisit = 5;
  map.MarkCellExplored(20, 3);
  map.MarkCellExplored(21, 3);
  map.MarkCellExplored(-1, 0);
  EXPECT_TRUE(map.IsCellExplored(20, 3));
  EXPECT_EQ(map.explored[3 * 3 + 2], 0x10);
  EXPECT_FALSE(map.IsCellExplored(21, 3));
  EXPECT_FALSE(map.IsCellExplored(0, -1));
  EXPECT_EQ(map.GetExploredState(), 2);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) map.MarkCellExplored(x, y);
  EXPECT_EQ(map.GetExploredState(), 1);
  map.lastVisit = 0;
  EXPECT_EQ(map.GetExploredState(), 0) << "never visited";
}

struct Saved {
  Bytes bytes;
  PdbRecord record;
};

Bytes SaveOf(SDungeonMap& map, SSaveManager& saves) {
  return Written([&](SArchive& a) { map.SaveState(a, saves); });
}

bool LoadInto(SDungeonMap& map, const Bytes& bytes, int version, SSaveManager& saves, bool checking = true) {
  PdbRecord record = RecordOf(bytes, "Save record 3011");
  SArchive archive(nullptr);
  archive.SetChecking(checking);
  archive.AttachRecord(record);
  map.LoadState(archive, version, saves);
  return !archive.HasFailed() && archive.Remaining() == 0;
}

TEST(DungeonMap, TheStateRecordByHand) {
  SmallWorld small;
  SSaveManager saves;
  saves.ResetDictionaries();
  SDungeonMap map(nullptr, &small.world);
  auto entry = std::make_unique<SMapEntry>();
  entry->id = 3;
  map.entries.push_back(std::move(entry));
  map.lastVisit = 0x01020304;
  map.nextMonsterId = 6;
  map.nextPileId = 2;
  map.SpawnMonster(&small.rat, 4, 5)->id = 6;
  map.AddMonsterEffect(6, 7, 300, 8, 0, nullptr);
  map.MarkCellExplored(0, 0);
  const Bytes bytes = SaveOf(map, saves);
  Bytes expected = {2, 0, 0, 0,    4,    3, 2, 1, 7, 2,  // tag, lastVisit, counters (after the spawn)
                    1, 0, 3, 0x04, 0x01,                 // one entry: id 3, its flags: released
                    2};                                  // partly explored
  Bytes bits(5 * 35, 0);
  bits[0] = 1;
  expected.insert(expected.end(), bits.begin(), bits.end());
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(expected.size())), expected);

  SDungeonMap copy(nullptr, &small.world);
  auto same = std::make_unique<SMapEntry>();
  same->id = 3;
  same->flags = 0;
  copy.entries.push_back(std::move(same));
  ASSERT_TRUE(LoadInto(copy, bytes, 133, saves, false));
  EXPECT_EQ(copy.lastVisit, 0x01020304u);
  EXPECT_EQ(copy.entries[0]->flags, 0x01);
  EXPECT_TRUE(copy.IsCellExplored(0, 0));
  EXPECT_FALSE(copy.IsCellExplored(1, 0));
  ASSERT_EQ(copy.monsters.size(), 1u);
  EXPECT_EQ(copy.monsters[0]->type, &small.rat);
  EXPECT_EQ(copy.monsters[0]->x, 4);
  EXPECT_EQ(copy.SumMonsterEffect(6, 8), 7);
  EXPECT_EQ(SaveOf(copy, saves), bytes);
}

TEST(DungeonMap, StateRoundTripsAndGates) {
  SmallWorld small;
  SSaveManager saves;
  saves.ResetDictionaries();

  // A map never visited keeps the database's monsters; nothing of them is saved.
  SDungeonMap fresh(nullptr, &small.world);
  fresh.SpawnMonster(&small.rat, 1, 1);
  const Bytes unvisited = SaveOf(fresh, saves);
  EXPECT_EQ(unvisited.size(), 10u + 2 + 1);
  SDungeonMap reloaded(nullptr, &small.world);
  reloaded.SpawnMonster(&small.rat, 2, 2);
  ASSERT_TRUE(LoadInto(reloaded, unvisited, 133, saves));
  EXPECT_EQ(reloaded.monsters.size(), 1u);
  EXPECT_EQ(reloaded.monsters[0]->x, 2);

  // Everything explored on a 21-wide tile sets the padding bits of each row too.
  SDungeonMap tile;
  tile.flags = SDungeonMap::kFlagSurfaceTile;
  tile.width = tile.height = 21;
  tile.AllocExploredBits();
  const Bytes all = {2, 0, 0, 0, 9, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(LoadInto(tile, all, 133, saves));
  EXPECT_EQ(tile.explored[2], 0xFF);
  EXPECT_TRUE(tile.IsCellExplored(20, 20));
  // Before 93 the counters are not read; before 92 no effect lists follow.
  const Bytes v92 = {2, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  tile.nextMonsterId = 7;
  ASSERT_TRUE(LoadInto(tile, v92, 92, saves));
  EXPECT_EQ(tile.nextMonsterId, 7);
  EXPECT_FALSE(tile.IsCellExplored(0, 0));
  const Bytes v91 = {2, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(LoadInto(tile, v91, 91, saves));

  // A saved monster with id 255 leaves the counter at 255; one of an unknown type is dropped.
  SDungeonMap full(nullptr, &small.world);
  full.lastVisit = 1;
  full.SpawnMonster(&small.rat, 1, 1)->id = 255;
  full.SpawnMonster(&small.rat, 1, 1)->id = 4;
  Bytes saved = SaveOf(full, saves);
  SDungeonMap back(nullptr, &small.world);
  ASSERT_TRUE(LoadInto(back, saved, 133, saves));
  EXPECT_EQ(back.nextMonsterId, 255);
  EXPECT_EQ(back.NextMonsterId(), 1);
  SSaveManager other;
  other.ResetDictionaries();
  SDungeonMap dropped(nullptr, &small.world);
  // An index past the save's dictionary was never written.
  EXPECT_FALSE(LoadInto(dropped, saved, 133, other));
  // The dictionary names a type that no loaded world defines.
  other.GetMonsterTypeIndex("gone_rat", nullptr);
  ASSERT_TRUE(LoadInto(dropped, saved, 133, other));
  EXPECT_TRUE(dropped.monsters.empty());
}

TEST(DungeonMap, DamagedStatesAreRefused) {
  SmallWorld small;
  SSaveManager saves;
  saves.ResetDictionaries();
  SDungeonMap map(nullptr, &small.world);
  map.lastVisit = 1;
  map.SpawnMonster(&small.rat, 1, 1);
  const Bytes good = SaveOf(map, saves);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes explored3 = good;
  explored3[12] = 3;
  ASSERT_EQ(good.size(), 32u);
  Bytes outside = good;
  outside[25] = 40;  // the monster's x
  Bytes manyEntries = good;
  manyEntries[10] = 0xFF;
  const std::vector<Case> cases = {{"explored state 3", explored3},
                                   {"a monster outside the map", outside},
                                   {"a count past the record", manyEntries},
                                   {"a short record", Bytes(good.begin(), good.end() - 3)}};
  for (const Case& c : cases) {
    SDungeonMap target(nullptr, &small.world);
    target.SpawnMonster(&small.rat, 7, 7);
    EXPECT_FALSE(LoadInto(target, c.bytes, 133, saves)) << c.what;
    EXPECT_EQ(target.monsters[0]->x, 7) << c.what << ": the map is untouched";
    EXPECT_EQ(target.lastVisit, 0u) << c.what;
  }
  SDungeonMap target(nullptr, &small.world);
  EXPECT_FATAL_AT(LoadInto(target, explored3, 133, saves, false), "Game/SDungeonMap", 1429);
}

// A state no writer gives for the map (or for its world's earlier version) is refused before the map
// changes; one written before the world gained or lost an entry loads, with a line.
TEST(DungeonMap, AStateThatDoesNotFitItsMapIsRefused) {
  SmallWorld small;
  SSaveManager saves;
  saves.ResetDictionaries();
  // A visited tile with entries 1 to 3, a rat (of entry 1) with an effect, and a trader with its goods.
  auto makeMap = [&](std::vector<uint8_t> entryIds) {
    auto map = std::make_unique<SDungeonMap>(nullptr, &small.world);
    map->name = "base_s0804";
    map->flags = SDungeonMap::kFlagSurfaceTile;
    map->width = map->height = SDungeonMap::kSurfaceSize;
    map->AllocExploredBits();
    for (uint8_t id : entryIds) {
      auto entry = std::make_unique<SMapEntry>();
      entry->id = id;
      map->entries.push_back(std::move(entry));
    }
    return map;
  };
  auto source = [&](const std::function<void(SDungeonMap&)>& change) {
    auto map = makeMap({1, 2, 3});
    map->lastVisit = 50;
    map->MarkCellExplored(2, 3);
    SMonster* rat = map->SpawnMonster(&small.rat, 1, 1);
    rat->entryId = 1;
    map->AddMonsterEffect(rat->id, 7, 300, 8, 0, nullptr);
    map->SpawnMonster(&small.trader, 4, 4);
    change(*map);
    return SaveOf(*map, saves);
  };
  const Bytes good = source([](SDungeonMap&) {});
  {
    auto target = makeMap({1, 2, 3});
    EXPECT_TRUE(LoadInto(*target, good, 133, saves));
    EXPECT_TRUE(saves.dropped.empty());
  }
  {
    // A map whose cells were loaded at minute 0 counts as never visited: nothing of it is saved, and
    // the state loads.
    auto atZero = makeMap({1, 2, 3});
    atZero->MarkCellExplored(2, 3);
    const Bytes zero = SaveOf(*atZero, saves);
    auto target = makeMap({1, 2, 3});
    EXPECT_TRUE(LoadInto(*target, zero, 133, saves));
    EXPECT_EQ(target->GetExploredState(), 0);
  }
  {
    // The container's padding after a record is taken; more bytes, or other ones, are a larger map's.
    Bytes padded = good;
    padded.insert(padded.end(), {0, 0, 0, 0, 0});
    auto target = makeMap({1, 2, 3});
    PdbRecord record = RecordOf(padded, "Save record 3011");
    SArchive archive(nullptr);
    archive.SetChecking(true);
    archive.AttachRecord(record);
    EXPECT_TRUE(target->CheckState(archive, 133, saves));
  }
  // What a world's later version changed loads, each change named in a line.
  struct Changed {
    const char* what;
    Bytes bytes;
    std::vector<uint8_t> entries;  // of the map that takes it
    std::vector<std::string> lines;
    size_t monsters;
    size_t piles;
  };
  const Changed changes[] = {
      {"the world gained entry 4 since",
       good,
       {1, 2, 3, 4},
       {", but entry 4 of the map \"base_s0804\" is new since: it starts as the world sets it"},
       2,
       1},
      {"the world took entries 2 and 3 out since",
       good,
       {1},
       {" without the state of entries 2 and 3 of the map \"base_s0804\", which no loaded world defines"},
       2,
       1},
      {"the world took out the rat's entry",
       good,
       {2, 3},
       {" without the state of entry 1 of the map \"base_s0804\" with its monster 1, which no loaded world "
        "defines"},
       1,
       1},
      {"the trader's goods pile is not saved",
       source([](SDungeonMap& m) { m.monsters[1]->pileId = 7; }),
       {1, 2, 3},
       {", but monster 2 of the map \"base_s0804\", a base_trader, had no goods pile: it was given new "
        "goods"},
       2,
       2},
      {"the trader has no goods",
       source([](SDungeonMap& m) { m.monsters[1]->pileId = 0; }),
       {1, 2, 3},
       {", but monster 2 of the map \"base_s0804\", a base_trader, had no goods pile: it was given new "
        "goods"},
       2,
       2},
      {"a rat keeps a pile",
       source([](SDungeonMap& m) { m.monsters[0]->pileId = m.itemPiles[0]->id; }),
       {1, 2, 3},
       {},
       2,
       1},
  };
  for (const Changed& c : changes) {
    SCOPED_TRACE(c.what);
    saves.dropped.clear();
    auto target = makeMap(c.entries);
    EXPECT_TRUE(LoadInto(*target, c.bytes, 133, saves));
    EXPECT_EQ(saves.dropped, c.lines);
    EXPECT_EQ(target->lastVisit, 50u);
    EXPECT_EQ(target->monsters.size(), c.monsters);
    EXPECT_EQ(target->itemPiles.size(), c.piles);
    for (const auto& monster : target->monsters)
      if (monster->type == &small.trader)
        EXPECT_NE(target->FindItemPileById(monster->pileId), nullptr) << "the trader keeps its goods";
    // A dropped monster's effects go with it.
    EXPECT_EQ(target->effectLists.size(), target->FindMonsterById(1) != nullptr ? 1u : 0u);
  }
  Bytes tooLong = good;
  tooLong.insert(tooLong.end(), {0, 0, 0, 0, 0, 0});
  Bytes trailing = good;
  trailing.push_back(1);
  Bytes unvisited = good;
  std::fill(unvisited.begin() + 4, unvisited.begin() + 8, 0);  // lastVisit
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<uint8_t> entries;  // of the map that takes it
  };
  const Case cases[] = {
      {"more bytes than the map takes", tooLong, {1, 2, 3}},
      {"a byte after what the map takes", trailing, {1, 2, 3}},
      {"an entry twice", source([](SDungeonMap& m) { m.entries[2]->id = 1; }), {1, 2, 3}},
      {"cells explored beyond the edge", source([](SDungeonMap& m) { m.explored[2] |= 0x20; }), {1, 2, 3}},
      {"explored but never visited", unvisited, {1, 2, 3}},
      {"a monster of id 0", source([](SDungeonMap& m) { m.monsters[0]->id = 0; }), {1, 2, 3}},
      {"a monster id twice",
       source([](SDungeonMap& m) { m.monsters[1]->id = m.monsters[0]->id; }),
       {1, 2, 3}},
      {"a monster of an entry neither the state nor the map has",
       source([](SDungeonMap& m) { m.monsters[0]->entryId = 9; }),
       {1, 2, 3}},
      {"an item pile id twice",
       source([](SDungeonMap& m) { m.NewItemPile()->id = m.itemPiles[0]->id; }),
       {1, 2, 3}},
      {"effects of a monster the state lacks",
       source([](SDungeonMap& m) { m.AddMonsterEffect(77, 1, 10, 8, 0, nullptr); }),
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto target = makeMap(c.entries);
    target->nextMonsterId = 9;
    EXPECT_FALSE(LoadInto(*target, c.bytes, 133, saves));
    EXPECT_EQ(target->lastVisit, 0u) << "the map is untouched";
    EXPECT_EQ(target->nextMonsterId, 9);
    EXPECT_TRUE(target->monsters.empty());
  }
}

// A map that is a surface tile now and was a dungeon level when the save was made, or the other way
// round: what lies inside the map as it is now loads, the rest goes with a line.
TEST(DungeonMap, AStateOfAMapOfAnotherSizeKeepsWhatLiesInside) {
  SmallWorld small;
  SSaveManager saves;
  saves.ResetDictionaries();
  auto makeMap = [&](int size) {
    auto map = std::make_unique<SDungeonMap>(nullptr, &small.world);
    map->name = "base_vault";
    if (size == SDungeonMap::kSurfaceSize) map->flags = SDungeonMap::kFlagSurfaceTile;
    map->width = map->height = size;
    map->AllocExploredBits();
    return map;
  };
  auto dungeon = makeMap(SDungeonMap::kDungeonSize);
  dungeon->lastVisit = 50;
  dungeon->MarkCellExplored(2, 3);
  dungeon->MarkCellExplored(20, 20);
  dungeon->MarkCellExplored(30, 4);
  dungeon->SpawnMonster(&small.rat, 1, 1);
  SMonster* far = dungeon->SpawnMonster(&small.rat, 25, 3);
  dungeon->AddMonsterEffect(far->id, 7, 300, 8, 0, nullptr);
  SItemList* near = dungeon->NewItemPile();
  near->x = 20;
  near->y = 0;
  SItemList* beyond = dungeon->NewItemPile();
  beyond->x = 0;
  beyond->y = 21;
  const Bytes large = SaveOf(*dungeon, saves);

  auto tile = makeMap(SDungeonMap::kSurfaceSize);
  ASSERT_TRUE(LoadInto(*tile, large, 133, saves));
  EXPECT_EQ(saves.dropped,
            std::vector<std::string>{", but the map \"base_vault\" is 21 x 21 cells now, no "
                                     "longer 35 x 35: what the save held beyond them was dropped"});
  EXPECT_EQ(tile->explored.size(), 63u);
  EXPECT_TRUE(tile->IsCellExplored(2, 3));
  EXPECT_TRUE(tile->IsCellExplored(20, 20));
  EXPECT_EQ(std::count_if(tile->explored.begin(), tile->explored.end(), [](uint8_t b) { return b != 0; }), 2);
  ASSERT_EQ(tile->monsters.size(), 1u);
  EXPECT_EQ(tile->monsters[0]->x, 1);
  EXPECT_TRUE(tile->effectLists.empty()) << "the far rat's effects went with it";
  ASSERT_EQ(tile->itemPiles.size(), 1u);
  EXPECT_EQ(tile->itemPiles[0]->x, 20);
  EXPECT_EQ(tile->nextMonsterId, 3) << "the counters as saved";

  // Saved again at its new size and loaded into the dungeon it was before: all of it fits.
  saves.dropped.clear();
  auto again = makeMap(SDungeonMap::kDungeonSize);
  ASSERT_TRUE(LoadInto(*again, SaveOf(*tile, saves), 133, saves));
  EXPECT_EQ(saves.dropped,
            std::vector<std::string>{", but the map \"base_vault\" is 35 x 35 cells now, no "
                                     "longer 21 x 21: what the save held beyond them was dropped"});
  EXPECT_TRUE(again->IsCellExplored(2, 3));
  EXPECT_TRUE(again->IsCellExplored(20, 20));
  EXPECT_FALSE(again->IsCellExplored(30, 4));
  EXPECT_EQ(again->monsters.size(), 1u);
  EXPECT_EQ(again->itemPiles.size(), 1u);

  // Explored everywhere: every cell of the map as it is now.
  saves.dropped.clear();
  for (uint8_t& byte : dungeon->explored) byte = 0xFF;
  auto whole = makeMap(SDungeonMap::kSurfaceSize);
  dungeon->DeleteMonster(far->id);
  ASSERT_TRUE(LoadInto(*whole, SaveOf(*dungeon, saves), 133, saves));
  EXPECT_EQ(whole->GetExploredState(), 1);
}

// The reports of a map whose state came from a save name the save's record besides the world.
TEST(DungeonMap, ReportsNameTheSaveTheStateCameFrom) {
  SmallWorld small;
  SSaveManager saves;
  saves.ResetDictionaries();
  SDungeonMap map(nullptr, &small.world);
  map.name = "base_d1";
  ASSERT_TRUE(LoadInto(map, SaveOf(map, saves), 133, saves));
  std::vector<SMapCell> cells(35 * 35);
  std::vector<SMapCellLayer> layers(35 * 35);
  EXPECT_FATAL_DETAIL(
      map.LoadDungeonCells(cells.data(), layers.data()), FatalHead("Game/SDungeonMap", 1105),
      "The cell record is missing in map \"base_d1\" of \"\", its state read from \"Save record 3011\"");
}

}  // namespace
