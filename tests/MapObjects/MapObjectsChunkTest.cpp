// Chunk 25, the map-object table: hand-laid records, the writer's round trip on both sides of every
// version gate, the fix-ups after reading, the factory and the broken-data reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Core/SArchive.h"
#include "Game/CreatureSprites.h"
#include "Game/WorldChunkOrder.h"
#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObjectDoor.h"
#include "MapObjects/SMapObjectFootbridge.h"
#include "MapObjects/SMapObjectKind10.h"
#include "MapObjects/SMapObjectKind15.h"
#include "MapObjects/SMapObjectKind19.h"
#include "MapObjects/SMapObjectKind40.h"
#include "MapObjects/SMapObjectKind6.h"
#include "MapObjects/SMapObjectKind7.h"
#include "MapObjects/SMapObjectKind9.h"
#include "MapObjects/SMapObjectStairs.h"
#include "MapObjects/SMapObjectTeleport.h"
#include "MapObjects/SMapObjectTexture.h"
#include "MapObjects/SMapObjectWall.h"
#include "MapObjects/SMapObjectWallOfForce.h"
#include "MapObjects/SMapObjectWeb.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTools::WorldRecordWriter;

// Drives the game's own map-object table from two sources: bytes laid out by hand, and a table
// passed through the world writer. Both helpers load into game->mapObjects, so a test that reads
// more than once and counts objects has to clear that table in between.
class MapObjectsChunk : public OrvaneTest::MapObjectsGame {
 protected:
  // Loads hand-made records as one chunk at the given version. Fatal messages can reach the caller
  // through here, so the broken-data tests wrap this call directly.
  void ReadFixture(const std::vector<Bytes>& records, int version) {
    // The fixture numbers its records from 4000, which is why the expected messages below say
    // "record 4000". The cursor must end one past the last record: a single record gives 4001.
    const uint32_t after =
        OrvaneTest::ReadChunkFixture(records, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
          game->mapObjects.LoadFromWorld(file, cursor, archive, version);
        });
    EXPECT_EQ(after, 4000 + records.size());
  }

  // Writes the table into a world of that version and reads it back into the game's table.
  void ReadBack(SMapObjects& written, int version) {
    WorldRecordWriter::Header header;
    // The header keeps the version in one byte, while LoadFromWorld gets the full int, so the two
    // agree only for versions up to 255.
    header.version = static_cast<uint8_t>(version);
    header.worldId = "test";
    WorldRecordWriter writer(header);
    writer.SetChunk(WorldChunk::kMapObjects, WorldRecordWriter::TableChunk(written));
    OrvaneTest::OpenedWorld world(writer.Database("OrvaneTest"));
    // The start comes from the writer's own chunk list, and at() throws if the chunk was not
    // written, so a missing table cannot pass for an empty one.
    uint32_t cursor = writer.ChunkStarts().at(WorldChunk::kMapObjects);
    const uint32_t start = cursor;
    SArchive archive(nullptr);
    game->mapObjects.LoadFromWorld(world.file(), cursor, archive, version);
    // However many fields the version adds, the table must be read as exactly one record.
    EXPECT_EQ(cursor, start + 1);
  }
};

// Words are stored low byte first, strings end in a zero, and a lone zero is an empty string that
// reads back as null. Words start at even offsets: the picture names end at 64, a pad fills 65 and
// the next count sits at 66. The broken-data test patches bytes 4, 18, 58 and 63 by position, so
// changing the length of a string here means moving those offsets too.
const Bytes kDoor133 = {
    25,   0,                                                     // chunk tag, pad
    1,    0,                                                     // count
    20,                                                          // kind
    'b',  'r',  'e', 's', '_', 'd', 'o', 'o', 'r', '0', '1', 0,  // name
    0,                                                           // description: empty
    20,                                                          // kind again
    'f',  'i',  'r', 'e', 0,                                     // linkedName
    1,    0,    2,   0,   3,   0,   4,   0,   5,   0,   6,   0,  // place0..place5 (offset 24)
    't',  0,                                                     // text
    's',  '1',  0,                                               // sound1
    0,                                                           // sound2: empty
    0,                                                           // sound3: empty
    5,                                                           // entryBits
    0x05, 0x04,                                                  // flags 0x0405 (offset 44)
    7,                                                           // hasFrameValues: any non-zero byte
    0,                                                           // pad
    10,   0,    11,  0,   12,  0,   13,  0,   14,  0,            // frameValue0..4 (offset 48)
    3,    0,                                                     // image names (offset 58)
    'a',  0,    0,   'c', 0,                                     // "a", empty, "c"
    0,                                                           // pad
    0,    0,                                                     // media-variant names: none (offset 66)
    0,    0,                                                     // the media-variant block: no records
};

TEST_F(MapObjectsChunk, HandLaidRecordOfTheNewestVersion) {
  ReadFixture({kDoor133}, 133);
  ASSERT_EQ(game->mapObjects.objects.Size(), 1);
  SMapObject* door = game->mapObjects.objects[0];
  // CreateObject picks the class from the kind byte, and the cast proves the reader went through
  // it instead of building a plain SMapObject.
  EXPECT_NE(dynamic_cast<SMapObjectDoor*>(door), nullptr);
  EXPECT_STREQ(door->GetName(), "bres_door01");
  EXPECT_EQ(door->description, nullptr);
  EXPECT_STREQ(door->linkedName, "fire");
  EXPECT_EQ(door->place0, 1);
  EXPECT_EQ(door->place1, 2);
  // The record holds 3 here. Flag 0x0400 is in the stored 0x0405, so the fix-up after reading
  // drops that value and leaves its neighbours alone.
  EXPECT_EQ(door->place2, 0) << "flag 0x0400 clears place2";
  EXPECT_EQ(door->place5, 6);
  EXPECT_STREQ(door->text, "t");
  EXPECT_STREQ(door->sound1, "s1");
  EXPECT_EQ(door->sound2, nullptr);
  EXPECT_EQ(door->entryBits, 5);
  // 0x0405 loses 0x0400, leaving 0x0005, and gains 0x0200, which makes 0x0205.
  EXPECT_EQ(door->flags, 0x0205) << "0x0400 becomes 0x0200";
  // The stored byte is 7; the reader reduces any non-zero value to 1.
  EXPECT_EQ(door->hasFrameValues, 1);
  EXPECT_EQ(door->frameValue0, 10);
  EXPECT_EQ(door->frameValue4, 14);
  // An empty name keeps its slot as null, so later pictures hold their index. Three slots are
  // present but CountImageNames gives 2, as it leaves out the null one.
  ASSERT_EQ(door->imageNames.size(), 3u);
  EXPECT_STREQ(door->imageNames[0], "a");
  EXPECT_EQ(door->imageNames[1], nullptr);
  EXPECT_EQ(door->CountImageNames(), 2);
  // Neither this value nor the event mask is in the record; the property bits come from the
  // compiled row of kind 20.
  EXPECT_EQ(door->propertyBits, 0x054A0A84u);
  EXPECT_EQ(door->eventMask, 0x238);
  EXPECT_EQ(door->game, game.get());
  EXPECT_EQ(door->table, &game->mapObjects);
  EXPECT_EQ(game->mapObjects.keptRecords.Size(), 1);
}

TEST_F(MapObjectsChunk, HandLaidRecordOfVersion10TakesTheKindsDefaultFlags) {
  // Flags are stored from version 11 on, so this layout goes from sound1 straight to the picture
  // names. sound1 ends at offset 24, and one pad byte at 25 puts the picture count on the even
  // offset 26.
  const Bytes v10 = {
      25,  0, 1,   0,        // tag, pad, count
      11,                    // kind
      'k', 0,                // name
      0,                     // description
      11,                    // kind again
      0,                     // linkedName
      0,   0, 0,   0, 0, 0,  // place0..2 (offset 10)
      0,   0, 0,   0, 9, 0,  // place3..5
      0,                     // text (from version 8)
      's', 0,                // sound1 (from version 10)
      0,                     // pad
      2,   0,                // image names (offset 26)
      'p', 0, 'q', 0,        // "p", "q"
      0,   0,                // media-variant names (no block before version 42)
  };
  ReadFixture({v10}, 10);
  ASSERT_EQ(game->mapObjects.objects.Size(), 1);
  const SMapObject* object = game->mapObjects.objects[0];
  // With no flags in the record, the object keeps those the factory gave it for kind 11. Fields
  // from later versions stay at zero, as the checks on entryBits and hasFrameValues show.
  EXPECT_EQ(object->flags, 0x4002);
  EXPECT_STREQ(object->sound1, "s");
  EXPECT_EQ(object->place5, 9);
  EXPECT_EQ(object->entryBits, 0);
  EXPECT_EQ(object->hasFrameValues, 0);
}

TEST_F(MapObjectsChunk, FieldsRoundTripOnBothSidesOfEveryGate) {
  // The versions sit on either side of each gate: 7 and 8 for text, 8 and 10 for sound1, 10 and 11
  // for flags, 58 and 59 for entryBits, 105 and 106 for sound2, 107 and 108 for sound3, 130 and
  // 131 for the frame values. A new gated field needs its own pair here and a matching check
  // below.
  for (int version : {7, 8, 10, 11, 58, 59, 105, 106, 107, 108, 130, 131, 133}) {
    SMapObjects written;
    written.Init(nullptr);
    std::unique_ptr<SMapObject> stairs = written.CreateObject(33);
    stairs->name.SetName("bres_stair02");
    stairs->description = "steps";
    stairs->linkedName = "bres_animfire";
    stairs->place0 = 40;
    stairs->place4 = 4;
    stairs->text = "key";
    stairs->sound1 = "one";
    stairs->sound2 = "two";
    stairs->sound3 = "three";
    stairs->entryBits = 3;
    stairs->flags = 0x0801;
    stairs->hasFrameValues = 1;
    stairs->frameValue1 = 77;
    for (const char* picture : {"bres_a", "bres_b", "bres_c"}) stairs->imageNames.push_back(picture);
    stairs->mediaVariants.Add("bres_c_red");
    written.objects.Add(std::move(stairs));

    // Without this, objects from the previous version would still be counted and objects[0] would
    // be the old one.
    game->mapObjects.Clear();
    ReadBack(written, version);
    // The version is streamed by hand because the trace starts only after this check, which must
    // come before objects[0] is touched.
    ASSERT_EQ(game->mapObjects.objects.Size(), 1) << version;
    const SMapObject* read = game->mapObjects.objects[0];
    SCOPED_TRACE(version);
    EXPECT_STREQ(read->GetName(), "bres_stair02");
    EXPECT_STREQ(read->description, "steps");
    EXPECT_EQ(read->place0, 40);
    // A field older than its gate is left out by the writer and must come back as null or zero,
    // even though the written object had it set.
    EXPECT_EQ(read->text != nullptr, version >= 8);
    EXPECT_EQ(read->sound1 != nullptr, version >= 10);
    EXPECT_EQ(read->sound2 != nullptr, version >= 106);
    EXPECT_EQ(read->sound3 != nullptr, version >= 108);
    EXPECT_EQ(read->entryBits, version >= 59 ? 3 : 0);
    // Stairs always end up a passage, whatever the record says.
    EXPECT_EQ(read->flags, version >= 11 ? 0x4801 : 0x4001);
    EXPECT_EQ(read->hasFrameValues, version >= 131 ? 1 : 0);
    EXPECT_EQ(read->frameValue1, version >= 131 ? 77 : 0);
    EXPECT_EQ(read->imageNames.size(), 3u);
    // Variant names survive at every version in the list, including those before 42, where the
    // block that follows them does not exist.
    ASSERT_EQ(read->mediaVariants.Size(), 1);
    EXPECT_STREQ(read->mediaVariants.At(0), "bres_c_red");
    written.Clear();
  }
}

TEST_F(MapObjectsChunk, SpriteSetNamesAreAppendedToTheirObject) {
  // The sprite sets are looked up by object name, and the table has to be built before Find can
  // return one.
  CreatureSprites::BuildTable();
  const CreatureSprites::Set* set = CreatureSprites::Find("bres_villageman");
  ASSERT_NE(set, nullptr);
  SMapObjects written;
  written.Init(nullptr);
  std::unique_ptr<SMapObject> person = written.CreateObject(12);
  person->name.SetName("bres_villageman");
  person->imageNames.push_back("bres_villageman-face");
  written.objects.Add(std::move(person));
  ReadBack(written, 133);
  // The source is emptied before the checks, so they look only at what the game's table holds by
  // itself.
  written.Clear();
  const SMapObject* read = game->mapObjects.objects[0];
  // Only the face picture was written; the reader appends one name per frame of the set. The face
  // keeps index 0 and the first frame lands at index 1.
  ASSERT_EQ(read->imageNames.size(), 1 + set->frames.size());
  EXPECT_STREQ(read->imageNames[1], set->frames[0].c_str());
  // Each appended frame also gets a null variant entry. The face brings none, so this list is one
  // shorter than the picture list.
  EXPECT_EQ(read->mediaVariants.Size(), static_cast<int>(set->frames.size()));
  EXPECT_EQ(read->mediaVariants.At(0), nullptr);
}

TEST_F(MapObjectsChunk, BrokenRecordsEndInTheFatalReport) {
  Bytes wrongTag = kDoor133;
  wrongTag[0] = 26;
  EXPECT_FATAL_DETAIL(ReadFixture({wrongTag}, 133), OrvaneTest::FatalHead("Core/SArchive", 140),
                      "OrvaneTest record 4000: expected tag 0x19, found 0x1A");
  // 0 and 44 lie just outside the valid range of 1 to 43. Only the first kind byte changes, so the
  // range check must come before the comparison with the second, or the message would be about two
  // kinds.
  for (uint8_t kind : {0, 44}) {
    Bytes wrongKind = kDoor133;
    wrongKind[4] = kind;
    EXPECT_FATAL_DETAIL(ReadFixture({wrongKind}, 133), OrvaneTest::FatalHead("Objects/SMapObjects", 994),
                        "OrvaneTest record 4000: map-object kind " + std::to_string(kind));
  }
  Bytes twoKinds = kDoor133;
  // Byte 18 is the repeated kind. 22 is valid in itself and also makes a door, so it is the
  // mismatch alone that is reported.
  twoKinds[18] = 22;
  EXPECT_FATAL_DETAIL(ReadFixture({twoKinds}, 133), OrvaneTest::FatalHead("Objects/SMapObjects", 994),
                      "OrvaneTest record 4000: map object \"bres_door01\" has kinds 20 and 22");
  // A door reads three pictures; two is broken data.
  Bytes shortDoor = kDoor133;
  shortDoor[58] = 2;
  // Bytes 63 and 64 are "c" and its terminator. Removing two bytes keeps the parity, so the pad
  // that follows is still needed and the rest of the record stays well formed.
  shortDoor.erase(shortDoor.begin() + 63, shortDoor.begin() + 65);  // drop "c"
  EXPECT_FATAL_DETAIL(ReadFixture({shortDoor}, 133), OrvaneTest::FatalHead("Objects/SMapObjects", 998),
                      "OrvaneTest record 4000: map object \"bres_door01\" of kind 20 has 2 pictures of 3");
  // Forty bytes end right after the letters of sound1, before its terminator, so the string runs
  // off the end of the record.
  Bytes truncated(kDoor133.begin(), kDoor133.begin() + 40);
  EXPECT_ANY_THROW(ReadFixture({truncated}, 133));
}

TEST_F(MapObjectsChunk, FactoryMakesTheClassOfEveryKind) {
  // type_info cannot be copied, so a row holds a reference to it.
  struct Row {
    int kind;
    const std::type_info& type;
  };
  const Row rows[] = {
      {1, typeid(SMapObjectTexture)},   {2, typeid(SMapObject)},
      {5, typeid(SMapObjectWall)},      {6, typeid(SMapObjectKind6)},
      {7, typeid(SMapObjectKind7)},     {8, typeid(SMapObjectKind7)},
      {9, typeid(SMapObjectKind9)},     {10, typeid(SMapObjectKind10)},
      {15, typeid(SMapObjectKind15)},   {19, typeid(SMapObjectKind19)},
      {20, typeid(SMapObjectDoor)},     {21, typeid(SMapObject)},
      {22, typeid(SMapObjectDoor)},     {24, typeid(SMapObjectFootbridge)},
      {25, typeid(SMapObjectTeleport)}, {33, typeid(SMapObjectStairs)},
      {35, typeid(SMapObjectWeb)},      {37, typeid(SMapObjectWallOfForce)},
      {40, typeid(SMapObjectKind40)},
  };
  for (const Row& row : rows) {
    std::unique_ptr<SMapObject> object = game->mapObjects.CreateObject(row.kind);
    const SMapObject& made = *object;
    // typeid compares the exact class, where a dynamic_cast would also accept a derived one. Kinds
    // 2 and 21 therefore have to be plain SMapObject.
    EXPECT_EQ(typeid(made), row.type) << row.kind;
  }
  for (int kind = 1; kind <= 43; ++kind) {
    std::unique_ptr<SMapObject> object = game->mapObjects.CreateObject(kind);
    EXPECT_EQ(object->kind, kind);
    EXPECT_EQ(object->propertyBits, SMapObjects::CompiledKinds()[kind].propertyBits);
    // The compiled default flags are wider than the object's field, which takes just the low 16
    // bits.
    EXPECT_EQ(object->flags, SMapObjects::CompiledKinds()[kind].defaultFlags & 0xFFFF);
  }
  // No record is being read here, so the message lacks the "record 4000" prefix seen in the
  // broken-data test.
  EXPECT_FATAL_DETAIL(game->mapObjects.CreateObject(44), OrvaneTest::FatalHead("Objects/SMapObjects", 994),
                      "Map-object kind 44");
}

TEST_F(MapObjectsChunk, KindsRowsOutOfOrderAreFatal) {
  SMapObjectKindInfo rows[SMapObjects::kKindCount];
  // The change is made to a copy, leaving the compiled rows intact for other tests. sizeof covers
  // the whole array because rows is an array, not a pointer.
  std::memcpy(static_cast<void*>(rows), SMapObjects::CompiledKinds(), sizeof(rows));
  // Rows are looked up with the kind as index, so row 17 must describe kind 17. Giving it 18
  // breaks that rule, and BuildKinds has to stop there.
  rows[17].kind = 18;
  SMapObjects table;
  EXPECT_FATAL_AT(table.BuildKinds(rows, SMapObjects::kKindCount), "Objects/SMapObjects", 822);
}

}  // namespace
