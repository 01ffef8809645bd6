/*
 * Reads and writes the record forms of a map's cells, monsters, entries and piles through the
 * MapRecords functions, which fill or save a MapContents. Hand-written bytes pin down each layout,
 * a round trip checks writer against reader, and damaged counts must end in a fatal error. Records
 * hold small local numbers, which the reader turns into global indexes or type pointers through
 * the world's tables. The map's area has to be set before cells are read, since their record
 * carries no size.
 */
#include <gtest/gtest.h>

#include <deque>

#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Objects/SMonsterType.h"
#include "common/MapRecords.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::FatalHead;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;
using OrvaneTools::MapContents;
namespace MapRecords = OrvaneTools::MapRecords;

// A world whose local tables name two objects, a variant and a monster type.
struct SmallRecordsWorld {
  // Slot 0 of each table means nothing: 0xFFFF or null. Local objects 1 and 2 become 10 and 11,
  // variant 1 becomes 20, and monster type 1 is the rat.
  SmallRecordsWorld() {
    rat.name.SetName("base_rat");
    rat.maxHitPoints = 40;
    world.localMonsterTypes = {nullptr, &rat};
    world.mapObjectIndexes = {0xFFFF, 10, 11};
    world.mediaVariantIndexes = {0xFFFF, 20};
  }
  // The world's table points at this member, so a copy of the struct would still refer to the
  // original's rat.
  SMonsterType rat;
  SDungeonWorld world;
};

// The records stay for the test's length: entries point into theirs.
std::deque<PdbRecord> kept;

// Runs one reader over the bytes and demands that it uses them all, so a field read too short or
// left out shows up even when the values look right.
template <class Function>
void ReadRecord(const Bytes& bytes, Function read) {
  // A deque leaves its elements in place when it grows at the end, so records read earlier stay
  // valid for the entries that point into them.
  PdbRecord& record = kept.emplace_back(RecordOf(bytes, "OrvaneBase record 6002"));
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  read(archive);
  EXPECT_EQ(archive.Remaining(), 0u);
}

TEST(MapRecords, RecordsByHand) {
  SmallRecordsWorld small;
  MapContents map;
  map.area = SMapBounds{2, 1};
  // The first cell's flags are 0x8010: bit 0x10 brings a side's object, texture and entry, and bit
  // 0x8000 says that a layer with flags of its own follows. Object 1 becomes 10, texture 1 becomes
  // 20, and the layer's object 2 becomes 11.
  const Bytes cells = {'H',  0,                       // tag, pad
                       0x10, 0x80, 1, 0, 1, 0, 3, 0,  // a wall side and a layer
                       0x04, 0x00, 2, 0, 5, 0,        // layer: section 3 without texture, entry 5
                       0,    0};                      // an empty cell
  ReadRecord(cells, [&](SArchive& a) { MapRecords::SerializeCells(a, map, small.world, 133); });
  ASSERT_EQ(map.cells.size(), 2u);
  EXPECT_EQ(map.cells[0].sideObject[0], 10);
  EXPECT_EQ(map.cells[0].sideTexture[0], 20);
  EXPECT_EQ(map.cells[0].sideEntry[0], 3);
  EXPECT_EQ(map.layers[0].section3Object, 11);
  EXPECT_EQ(map.layers[0].section3Entry, 5);
  EXPECT_EQ(map.cellFlags[1], 0);

  // The count takes four bytes and the next id one, so a pad puts the type number at offset 6. No
  // hit points are stored at version 89; the 40 comes from the rat.
  const Bytes monsters = {1, 0, 0, 0, 2,  // count, nextMonsterId
                          0, 1, 0,        // pad, type 1
                          1, 4, 7, 1, 0, 6};
  ReadRecord(monsters, [&](SArchive& a) { MapRecords::SerializeMonsters(a, map, small.world, 89); });
  ASSERT_EQ(map.monsters.size(), 1u);
  EXPECT_EQ(map.nextMonsterId, 2);
  EXPECT_EQ(map.monsters[0]->hitPoints, 40);
  EXPECT_EQ(map.monsters[0]->entryId, 7);
  EXPECT_EQ(map.monsters[0]->pileId, 6);

  const Bytes entries = {'I', 8, 1,   0,                  // tag, nextEntryId, count
                         1,   0, 'r', 'a', 't', 0, 0, 0,  // state, name, no key or program
                         7,   0, 1,   0,   0x09};         // id, pile, cell, flags
  ReadRecord(entries, [&](SArchive& a) { MapRecords::SerializeEntries(a, map, 133); });
  ASSERT_EQ(map.entries.size(), 1u);
  EXPECT_EQ(map.nextEntryId, 8);
  EXPECT_STREQ(map.entries[0]->GetName(), "rat");
  EXPECT_EQ(map.entries[0]->flags, 0x09);

  const Bytes piles = {1, 0, 2, 'K', 6, 1, 255, 255, 0, 0};  // count, nextPileId, one pile, no specs
  ReadRecord(piles, [&](SArchive& a) { MapRecords::SerializePiles(a, map, 133); });
  ASSERT_EQ(map.piles.size(), 1u);
  EXPECT_EQ(map.piles[0]->id, 6);
  EXPECT_EQ(map.piles[0]->x, 255);

  // The name count is a 16-bit word, so a pad follows the one-byte tag; each name ends with a 0.
  EXPECT_EQ(MapRecords::LocalTable('E', {"base_rat"}),
            (Bytes{'E', 0, 1, 0, 'b', 'a', 's', 'e', '_', 'r', 'a', 't', 0}));
}

// The map to be written holds local numbers and the one read back holds global ones, so the two
// are compared through the tables and not field by field.
TEST(MapRecords, TheWriterRoundTrips) {
  SmallRecordsWorld small;
  MapContents map;
  map.area = SMapBounds{2, 2};
  map.cells.resize(4);
  map.layers.resize(4);
  // The flags decide what is written, so they have to agree with the fields set below: 0x0009
  // covers sections 1 and 4, and 0x8000 an otherwise empty cell with a layer.
  map.cellFlags = {0x0009, 0, 0x8000, 0x1001};
  map.layerFlags = {0, 0, 0x0001, 0};
  map.cells[0].section4Object = 2;
  map.cells[0].section4Texture = 1;
  map.cells[3].section1Object = 1;
  map.cells[3].section1Texture = 0;
  map.cells[3].section1Object2 = 0;
  map.cells[0].section1Object = 1;
  map.cells[0].section1Object2 = 2;
  map.layers[2].section1Object = 2;
  auto monster = std::make_unique<SMonster>();
  // The writer stores a number for the type, so the pointer must be one of the world's local
  // types.
  monster->type = &small.rat;
  monster->id = 3;
  monster->x = 1;
  monster->y = 1;
  map.monsters.push_back(std::move(monster));
  const Bytes cells = Written([&](SArchive& a) { MapRecords::SerializeCells(a, map, small.world, 133); });
  const Bytes monsters =
      Written([&](SArchive& a) { MapRecords::SerializeMonsters(a, map, small.world, 133); });

  MapContents read;
  // Set first: it gives the number of cells to read and the bounds for the monsters.
  read.area = map.area;
  ReadRecord(cells, [&](SArchive& a) { MapRecords::SerializeCells(a, read, small.world, 133); });
  EXPECT_EQ(read.cellFlags, map.cellFlags);
  EXPECT_EQ(read.cells[0].section1Object, 10);
  EXPECT_EQ(read.cells[0].section1Object2, 11);
  EXPECT_EQ(read.cells[0].section4Texture, 20);
  // Local texture 0 comes back as 0xFFFF, the table's entry for none.
  EXPECT_EQ(read.cells[3].section1Texture, 0xFFFF);
  EXPECT_EQ(read.layers[2].section1Object, 11);
  ReadRecord(monsters, [&](SArchive& a) { MapRecords::SerializeMonsters(a, read, small.world, 133); });
  ASSERT_EQ(read.monsters.size(), 1u);
  EXPECT_EQ(read.monsters[0]->type, &small.rat);
  EXPECT_EQ(read.monsters[0]->y, 1);
}

// The surface form has no tag and keeps the local numbers as they are, which is why no world is
// passed.
TEST(MapRecords, ASurfaceTilesCellsAndTheirOffsets) {
  MapContents map;
  map.area = SMapBounds{3, 1};
  map.cells.resize(3);
  map.layers.resize(3);
  map.cellFlags = {0x0008, 0, 0x8000};
  map.layerFlags = {0, 0, 0x0001};
  map.cells[0].section4Object = 2;
  map.cells[0].section4Texture = 1;
  map.layers[2].section1Object = 1;
  SArchive cells(nullptr), offsets(nullptr);
  cells.BeginWrite();
  offsets.BeginWrite();
  // The cells take 6, 2 and 6 bytes. The offsets are a leading 0 word and then the start of each
  // cell: 0, 6 and 8. An empty cell still takes its two flag bytes.
  MapRecords::WriteSurfaceCells(cells, offsets, map, 133);
  EXPECT_EQ(Bytes(cells.GetBuffer(), cells.GetBuffer() + cells.GetSize()),
            (Bytes{0x08, 0, 2, 0, 1, 0, 0, 0, 0, 0x80, 0x01, 0, 1, 0}));
  EXPECT_EQ(Bytes(offsets.GetBuffer(), offsets.GetBuffer() + offsets.GetSize()),
            (Bytes{0, 0, 0, 0, 6, 0, 8, 0}));
}

TEST(MapRecords, CountsPastTheRecordAreFatal) {
  SmallRecordsWorld small;
  MapContents map;
  map.area = SMapBounds{2, 2};
  // The record may be a local here, since each of these reads is expected to end in the fatal
  // error.
  auto read = [&](const Bytes& bytes, auto function) {
    PdbRecord record = RecordOf(bytes, "OrvaneBase record 6002");
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    function(archive);
  };
  const std::string damaged = "Damaged record \"OrvaneBase record 6002\": ";
  // The next id is read before the count is checked, hence offset 5: four count bytes and one id.
  // Entries and piles have 16-bit counts and fail at offsets 4 and 3.
  EXPECT_FATAL_DETAIL(
      read(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1},
           [&](SArchive& a) { MapRecords::SerializeMonsters(a, map, small.world, 133); }),
      FatalHead("Core/SArchive", 152),
      damaged +
          "a count of 2147483647 (of 7 bytes or more each) does not fit in the 0 bytes left after offset 5");
  EXPECT_FATAL_DETAIL(
      read(Bytes{'I', 1, 0xFF, 0xFF}, [&](SArchive& a) { MapRecords::SerializeEntries(a, map, 133); }),
      FatalHead("Core/SArchive", 152),
      damaged + "a count of 65535 (of 7 bytes or more each) does not fit in the 0 bytes left after offset 4");
  EXPECT_FATAL_DETAIL(
      read(Bytes{9, 0, 1}, [&](SArchive& a) { MapRecords::SerializePiles(a, map, 133); }),
      FatalHead("Core/SArchive", 152),
      damaged + "a count of 9 (of 7 bytes or more each) does not fit in the 0 bytes left after offset 3");
  // Cells have no count to check. Flag 0x0001 promises an object word, but the record ends right
  // after the flags.
  EXPECT_FATAL_DETAIL(read(Bytes{'H', 0, 0x01, 0},
                           [&](SArchive& a) { MapRecords::SerializeCells(a, map, small.world, 133); }),
                      FatalHead("Core/SArchive", 152), damaged + "2 bytes at offset 4 run past its end at 4");
}

}  // namespace
