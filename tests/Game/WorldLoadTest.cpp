/*
 * Builds worlds and saved states in memory and loads them through the game's own code.
 * SourceTables and MapsChunk fill a WorldRecordWriter, whose database bytes are opened as a
 * PdbFile and handed to SDungeonWorld::Load, which puts the records into the tables of the
 * fixture's game. Those tables outlast a single load, so the worlds of one test add up in them.
 * LoadChanged takes the same path with one byte altered, to show which bytes are compared. The
 * last tests fill a world list by hand and write a save's world record for CheckState and
 * LoadState.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SMapEntry.h"
#include "Game/SSaveManager.h"
#include "Game/SWorldList.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/TablesGame.h"
#include "common/CreatureChunks.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/Golden.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::FatalHead;
using OrvaneTest::Written;
using OrvaneTools::ChunkRecords;
using OrvaneTools::WorldRecordWriter;

// In these tests flags 0x80 goes with the surface tiles and 0 with the dungeon map. The digits in
// a tile's name are its column and row: "test_s0104" is column 1, row 4. recordBase is the first
// of five record ids that belong to the map.
struct MapSpec {
  std::string name;
  uint16_t flags;
  uint16_t recordBase;
};

// The maps record: tag 1, no defaults, the maps with their record bases and 'G' headers.
WorldRecordWriter::ChunkWriter MapsChunk(std::vector<MapSpec> maps, uint8_t tag = 1) {
  return [maps, tag](ChunkRecords& out) {
    out.Add([&](SArchive& a) {
      a.SerializeTag(tag);
      uint16_t none = 0;
      a.SerializeShort(none);
      a.SerializeShort(none);
      // The count is a single byte in the record, so a list given here can hold at most 255 maps.
      uint8_t count = static_cast<uint8_t>(maps.size());
      a.SerializeByte(count);
      // Each map is copied because the captured list is const inside the lambda, while the
      // archive's calls are given plain variables.
      for (MapSpec map : maps) {
        // Shorts start on even offsets. For the first map, the tag is at 0, the two zero shorts at
        // 2 to 5, the count at 6 and this base at 8 and 9, so its 'G' is byte 10. The tag test
        // further down changes exactly that offset.
        a.SerializeShort(map.recordBase);
        a.SerializeTag('G');
        std::string title = "Title of " + map.name;
        a.SerializeString(title);
        a.SerializeString(map.name);
        a.SerializeShort(map.flags);
        uint16_t colour = 0;
        uint8_t distance = 100, byteE = 255, zero = 0;
        // A version 71 header has one colour and one distance. From 117 another such pair comes
        // before it and two shorts after it, and from 118 there is one more byte. These limits
        // must agree with the reader's, because a surplus or lacking byte shifts the rest of the
        // record.
        if (out.version >= 117) {
          a.SerializeShort(colour);
          a.SerializeByte(distance);
        }
        a.SerializeShort(colour);
        a.SerializeByte(distance);
        if (out.version >= 117) {
          a.SerializeShort(colour);
          a.SerializeShort(colour);
        }
        if (out.version >= 118) a.SerializeByte(byteE);
        for (int i = 0; i < 4; ++i) a.SerializeByte(zero);
        for (int i = 0; i < 4; ++i) a.SerializeShort(none);
      }
    });
  };
}

// One record in each table whose chunk a world may hold beside the maps, written by the tables'
// own writers: the wall is the texture maps without a floor take.
struct SourceTables {
  SourceTables() {
    mapObjects.Init(nullptr);
    // The order of the two additions matters: the door becomes map object 0 and the wall 1, and
    // LoadEveryTable checks both the kind of object 0 and the index 1.
    std::unique_ptr<SMapObject> door = mapObjects.CreateObject(20);
    door->name.SetName("test_door");
    for (const char* picture : {"test_a", "test_b", "test_c"}) door->imageNames.push_back(picture);
    mapObjects.objects.Add(std::move(door));
    std::unique_ptr<SMapObject> wall = mapObjects.CreateObject(1);
    wall->name.SetName("test_wall");
    wall->imageNames.push_back("test_stone");
    mapObjects.objects.Add(std::move(wall));

    auto look = std::make_unique<SMonsterAppearance>();
    look->name.SetName("test_look");
    static const char* kPictures[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    look->imageNames.assign(kPictures, kPictures + 10);
    // Set by hand to match the ten names assigned just above; change the two together.
    look->storedImageCount = 10;
    look->category = 4;
    monsters.appearances.Add(std::move(look));
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName("test_rat");
    // Points at the appearance the table now owns, since the move has left look null. The
    // appearance therefore has to be added before the type that uses it.
    type->appearance = monsters.appearances[0];
    type->maxHitPoints = 10;
    type->category = 4;
    monsters.types.Add(std::move(type));

    auto talk = std::make_unique<SNpcConversation>();
    talk->name.SetName("test_talk");
    talk->title = "Talk";
    talk->nodes.Add(std::make_unique<SNpcDialogNode>());
    talk->nodes[0]->text = "Hello.";
    // The topics list takes a plain pointer while talks takes ownership. The pointer has to be
    // fetched before the move, which leaves talk null.
    conversations.topics.push_back(talk.get());
    talks.push_back(std::move(talk));

    faces.faces.Add(std::make_unique<SFace>());
    faces.faces[0]->SetName("test_head");

    auto npc = std::make_unique<SNpcType>();
    npc->name.SetName("test_smith");
    npc->conversations = std::make_unique<SNpcConversations>(false);
    npcs.records.Add(std::move(npc));

    skies.records.Add(std::make_unique<SSky>());
    skies.records[0]->SetName("test_sky");

    auto effect = std::make_unique<SSpellEffect>();
    effect->name.SetName("test_glow");
    effect->imageNames.Add("test_glow1");
    effects.records.Add(std::move(effect));

    auto spell = std::make_unique<SSpell>();
    spell->name.SetName("test_spark");
    spell->aimedAnimation = "test_glow";
    spells.records.Add(std::move(spell));

    interiors.records.Add(std::make_unique<SInteriorPicture>());
    interiors.records[0]->SetName("test_inn");
    interiors.records[0]->frames = {{"test_inn1", 0, 0, 50}};
  }
  // Empties the list of borrowed pointers first, so that conversations holds none of them when it
  // is destroyed; the conversation itself is freed by talks.
  ~SourceTables() {
    conversations.topics.clear();
    mapObjects.Clear();
  }

  // The map objects alone: enough for maps to load.
  void AddMapObjects(WorldRecordWriter& writer) {
    writer.SetChunk(WorldChunk::kMapObjects, WorldRecordWriter::TableChunk(mapObjects));
  }
  // The order of these calls does not set the order of the records. The writer places the chunks
  // by version, which is why the same calls serve both the old and the new layout. The local
  // tables are not among them; a test that needs one adds it itself.
  void AddAll(WorldRecordWriter& writer) {
    AddMapObjects(writer);
    writer.SetChunk(WorldChunk::kMonsterTypes, OrvaneTools::MonsterTypeChunks(monsters));
    writer.SetChunk(WorldChunk::kConversations, OrvaneTools::ConversationChunk(conversations));
    writer.SetChunk(WorldChunk::kFaces, WorldRecordWriter::TableChunk(faces));
    writer.SetChunk(WorldChunk::kNpcTypes, OrvaneTools::NpcTypeChunk(npcs));
    writer.SetChunk(WorldChunk::kSkies, WorldRecordWriter::TableChunk(skies));
    writer.SetChunk(WorldChunk::kSpellEffects, WorldRecordWriter::TableChunk(effects));
    writer.SetChunk(WorldChunk::kSpells, OrvaneTools::SpellChunk(spells));
    writer.SetChunk(WorldChunk::kInteriorPictures, WorldRecordWriter::TableChunk(interiors));
  }

  SMapObjects mapObjects;
  SMonsterTypes monsters;
  std::vector<std::unique_ptr<SNpcConversation>> talks;
  SNpcConversations conversations{false};
  SFaces faces;
  SNpcTypes npcs;
  SSkies skies;
  SSpellEffects effects;
  SSpells spells;
  SInteriorPictures interiors;
};

// Entry "door" (id 1) of a map.
const Bytes kDoorEntries = {'I', 2, 1, 0, 0, 0, 'd', 'o', 'o', 'r', 0, 0, 0, 1, 0, 2, 3, 0x81};

// Load and LoadChanged replace the world member, so a reference from one call is dead after the
// next. What the earlier world added to the game's tables stays there until the test ends or
// clears it. The source tables are built anew for each test, so a test may alter them freely.
class WorldLoad : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->mapObjects.Init(game.get());
    game->npcConversations.SetGame(game.get());
    game->npcTypes.SetGame(game.get());
    game->faces.SetGame(game.get());
    game->skies.SetGame(game.get());
    game->spellEffects.SetGame(game.get());
    game->interiorPictures.SetGame(game.get());
  }
  // The name is given both to the database and to the opened file, and fatal reports begin with
  // it. Tests that load a second world pass another name so the report shows which of the two was
  // at fault.
  SDungeonWorld& Load(const WorldRecordWriter& writer, const std::string& name = "OrvaneTest") {
    store = std::make_unique<SFileStore>(nullptr, ".");
    auto file = std::make_unique<PdbFile>(nullptr, store.get());
    file->OpenBytes(name, writer.Database(name));
    world = std::make_unique<SDungeonWorld>();
    world->Load(game.get(), std::move(file));
    return *world;
  }
  // The writer's records with one byte changed (at an offset of a record).
  SDungeonWorld& LoadChanged(const WorldRecordWriter& writer, uint16_t id, size_t offset, uint8_t value) {
    // The database is put together again from single records, because a record can be found by its
    // id here but not in a finished image. The ids are kept; the header gets its name, type and
    // creator by hand.
    PdbWriter image(nullptr, nullptr);
    image.header.Init(false, false);
    image.header.SetName("OrvaneTest");
    std::memcpy(image.header.type, "OrvW", 4);
    std::memcpy(image.header.creator, "Orva", 4);
    bool changed = false;
    for (WorldRecordWriter::Record record : writer.Records()) {
      if (record.id == id && offset < record.bytes.size()) {
        record.bytes[offset] = value;
        changed = true;
      }
      image.AddRecord(record.id, record.bytes.data(), static_cast<uint32_t>(record.bytes.size()));
    }
    // Without this check a wrong id or offset would load the unchanged world, and a test that
    // expects the load to succeed would pass without having tested anything.
    EXPECT_TRUE(changed) << "no byte " << offset << " in record " << id;
    Bytes bytes;
    image.BuildImage(bytes);
    store = std::make_unique<SFileStore>(nullptr, ".");
    auto file = std::make_unique<PdbFile>(nullptr, store.get());
    file->OpenBytes("OrvaneTest", bytes);
    world = std::make_unique<SDungeonWorld>();
    world->Load(game.get(), std::move(file));
    return *world;
  }
  // Adds the map objects at once, because a map without a floor of its own takes a wall texture
  // and the load is fatal when there is none. The version is narrowed to one byte. The world map's
  // name is set whatever the prefix, although a world with an empty prefix loads without one.
  WorldRecordWriter Writer(int version, const std::string& prefix) {
    WorldRecordWriter::Header header;
    header.version = static_cast<uint8_t>(version);
    header.title = "Test";
    header.worldId = "test";
    header.surfacePrefix = prefix;
    header.surfaceWidth = header.surfaceHeight = 9;
    header.worldMapName = "test_worldmap";
    WorldRecordWriter writer(header);
    tables.AddMapObjects(writer);
    return writer;
  }
  // A world with a record in every table's chunk, checked in the shared tables.
  void LoadEveryTable(int version);
  SourceTables tables;
  // The opened file is given a plain pointer to this store and then passes to the world. Members
  // are destroyed in reverse order, so at the end of a test the world goes before the store.
  std::unique_ptr<SFileStore> store;
  std::unique_ptr<SDungeonWorld> world;
};

TEST_F(WorldLoad, TheNewestVersionWithMapsAndTheirRecords) {
  WorldRecordWriter writer = Writer(133, "test_s");
  writer.SetChunk(WorldChunk::kMaps,
                  MapsChunk({{"test_s0104", 0x80, 6000}, {"test_s0004", 0x80, 6010}, {"test_d1", 0, 6020}}));
  // Record 6023 is the base 6020 of "test_d1" plus 3, the place of a map's entries. It is also the
  // one record outside the chunks, hence the single kept record expected below.
  writer.AddRecord(6023, kDoorEntries);
  SDungeonWorld& w = Load(writer);
  EXPECT_EQ(std::string(w.id, 4), "test");
  EXPECT_EQ(w.worldMapName, "test_worldmap");
  ASSERT_EQ(w.maps.size(), 3u);
  EXPECT_EQ(w.keptRecords.size(), 1u);
  EXPECT_EQ(w.maps[0]->title, "Title of test_s0104");
  EXPECT_EQ(w.maps[0]->width, 21);
  EXPECT_EQ(w.maps[2]->width, 35);
  EXPECT_EQ(w.maps[2]->recordBase, 6020);
  EXPECT_EQ(w.defaultFloorObject, nullptr) << "no \"base_water\" in the table";
  const SMapObject* wall = game->mapObjects.Find("test_wall");
  EXPECT_EQ(w.maps[0]->floorObject, wall) << "a map without a floor takes the first wall texture";
  EXPECT_EQ(w.maps[0]->ceilingObject, nullptr) << "a surface tile keeps no ceiling";
  EXPECT_EQ(w.maps[2]->ceilingObject, wall);

  // Lookups.
  EXPECT_EQ(w.FindMap("test_d1"), w.maps[2].get());
  EXPECT_EQ(w.FindMap("TEST_D1"), nullptr);
  // The arguments are column and row, matching the digits 01 and 04 in the name of the first map.
  EXPECT_EQ(w.FindMapAt(1, 4), w.maps[0].get());
  SDungeonMap* map = nullptr;
  SMonster* monster = nullptr;
  // The lookup also reports where the entry was found: the map that holds it, and a monster, which
  // stays null here because the entry belongs to the map itself.
  SMapEntry* entry = w.FindEntryAndMonster("door", &monster, &map);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(map, w.maps[2].get());
  EXPECT_EQ(monster, nullptr);
  // A failed lookup has to reset the map as well; the variable still holds the map found by the
  // previous call.
  EXPECT_EQ(w.FindEntry("window", &map), nullptr);
  EXPECT_EQ(map, nullptr);
  w.ClearEntryMarks();
  // The entry was written with 0x81. Clearing the marks takes away bit 0x80 and leaves the rest of
  // the flags alone.
  EXPECT_EQ(entry->flags, 0x01);

  // Neighbours and the party's position.
  w.SetCurrentMap(w.maps[0].get());
  EXPECT_EQ(w.FindNeighbourMap(-1, 0), w.maps[1].get());
  EXPECT_EQ(w.FindNeighbourMap(1, 0), nullptr) << "no such tile";
  w.SetCurrentMap(w.maps[1].get());
  EXPECT_EQ(w.FindNeighbourMap(-1, 0), nullptr) << "past the left edge";
  EXPECT_EQ(w.FindNeighbourMap(0, -5), nullptr) << "past the top edge";
  // The 7 is taken off both coordinates, and tile 01 starts at cell 0. Column 1 gives 0 * 21 + 10
  // - 7 = 3, and row 4 gives 3 * 21 + 12 - 7 = 68.
  w.SetPartyPosition(*w.maps[0], 10, 12, 777, 7);
  EXPECT_EQ(w.partyX, 3);
  EXPECT_EQ(w.partyY, 3 * 21 + 12 - 7);
  EXPECT_EQ(w.partyTime, 777);
  w.SetPartyPosition(*w.maps[2], 1, 1, 778, 7);  // no tile numbers: the position stays
  EXPECT_EQ(w.partyX, 3);
  EXPECT_EQ(w.partyTime, 778);
  // A dungeon map has no tile numbers to step from, so asking for its neighbour is fatal and does
  // not give null as a missing tile does.
  w.SetCurrentMap(w.maps[2].get());
  EXPECT_FATAL_AT(w.FindNeighbourMap(0, 1), "Game/SDungeonWorld", 120);

  // The world list finds worlds by a record name's first four characters and maps by name.
  game->worldList.worlds.push_back(std::move(world));
  EXPECT_NE(game->worldList.FindWorld("test_city1"), nullptr);
  EXPECT_EQ(game->worldList.FindWorld("te"), nullptr) << "a shorter name is compared whole";
  EXPECT_NE(game->worldList.FindMap("test_d1"), nullptr);
  EXPECT_EQ(game->worldList.FindMap("test_d2"), nullptr);
}

TEST_F(WorldLoad, AnOldLayoutWithoutASurface) {
  WorldRecordWriter writer = Writer(71, "");
  writer.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 6020}}));
  SDungeonWorld& w = Load(writer);
  ASSERT_EQ(w.maps.size(), 1u);
  // The writer was given "test_worldmap", but with an empty prefix the loader passes over the
  // world map's records, so the name does not arrive.
  EXPECT_TRUE(w.worldMapName.empty());
  EXPECT_EQ(w.maps[0]->fogDistance, 100);
}

// The seeds of fuzz_world are what the world writer gives (see fuzz/corpus/fuzz_world/README.md):
// each loads and every map's cells load, so the fuzzer starts past the loader.
TEST_F(WorldLoad, FuzzSeedsAreWhatTheWriterGives) {
  // A cells record that holds its tag alone is enough for the dungeon's cells to load. It goes to
  // record 6020, the map's base itself.
  const Bytes dungeonCells = {'H'};
  WorldRecordWriter newest = Writer(133, "test_s");
  newest.SetChunk(WorldChunk::kMaps,
                  MapsChunk({{"test_s0104", 0x80, 6000}, {"test_s0004", 0x80, 6010}, {"test_d1", 0, 6020}}));
  newest.AddRecord(6020, dungeonCells);
  newest.AddRecord(6023, kDoorEntries);
  WorldRecordWriter old = Writer(71, "");
  old.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 6020}}));
  old.AddRecord(6020, dungeonCells);
  for (auto [writer, seed] :
       {std::pair{&newest, "seed_world_133.pdb"}, std::pair{&old, "seed_world_71.pdb"}}) {
    SCOPED_TRACE(seed);
    // The dates are made constant because the image is compared with a stored one. A change to
    // MapsChunk, kDoorEntries or the map objects of SourceTables changes these bytes too, and the
    // seeds must then be renewed.
    const Bytes image = OrvaneTest::WithFixedDates(writer->Database("OrvaneTest"));
    EXPECT_TRUE(OrvaneTest::MatchesCommittedSeed(image, std::string("fuzz/corpus/fuzz_world/") + seed));
    SDungeonWorld& w = Load(*writer);
    ASSERT_FALSE(w.maps.empty());
    // A surface tile is 21 cells wide and is loaded with a border of 10 on both sides, which gives
    // 41. The value is also the row length handed to LoadSurfaceTile. The same buffers serve the
    // dungeon map, whose width is 35.
    constexpr int kWindow = 2 * 10 + 21;
    std::vector<SMapCell> cells(kWindow * kWindow);
    std::vector<SMapCellLayer> layers(kWindow * kWindow);
    for (const auto& map : w.maps) {
      if (map->IsSurfaceTile())
        map->LoadSurfaceTile(0, 0, map->width, map->height, 10, 10, cells.data(), layers.data(), kWindow);
      else
        map->LoadDungeonCells(cells.data(), layers.data());
    }
  }
}

TEST_F(WorldLoad, BrokenWorldsAreFatal) {
  // A local name the shared tables do not hold.
  WorldRecordWriter unknown = Writer(133, "");
  // The bytes are the tag, a filler byte, a count of 1 in two bytes and the name with its closing
  // zero. The chunk falls on record 4014, the number the report must give.
  unknown.SetChunk(WorldChunk::kLocalItemTypes, [](ChunkRecords& out) {
    out.AddBytes({'D', 0, 1, 0, 'n', 'o', 'p', 'e', 0});
  });
  EXPECT_FATAL_DETAIL(Load(unknown), FatalHead("Game/SDungeonWorld", 404),
                      "The item type \"nope\" is not loaded, named in \"OrvaneTest record 4014\"");
  // A maps record with another tag.
  WorldRecordWriter tagged = Writer(133, "");
  tagged.SetChunk(WorldChunk::kMaps, MapsChunk({}, 2));
  // Just the fact that the load fails is tested here; the exact report for a wrong tag is compared
  // in the tag test below.
  bool fatal = false;
  try {
    Load(tagged);
  } catch (const OrvaneTest::FatalErrorException&) {
    fatal = true;
  }
  EXPECT_TRUE(fatal);
  // A map whose five records would pass the last record id; the last base that fits loads.
  WorldRecordWriter high = Writer(133, "");
  // Five records from 65532 would end at 65536, one past the largest 16-bit id. From 65531 they
  // end at 65535, so that base still loads.
  high.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 65532}}));
  const std::string mapsRecord =
      "OrvaneTest record " + std::to_string(high.ChunkStarts().at(WorldChunk::kMaps));
  EXPECT_FATAL_DETAIL(Load(high), FatalHead("Game/SDungeonWorld", 522),
                      "Map records from 65532 pass the last record id in \"" + mapsRecord + "\"");
  WorldRecordWriter highest = Writer(133, "");
  highest.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 65531}}));
  EXPECT_EQ(Load(highest).maps.at(0)->recordBase, 65531);
  // Maps in a game whose map objects hold no wall texture.
  WorldRecordWriter bare = Writer(133, "");
  // Takes the place of the map objects that Writer put in: a table with its tag and no objects.
  // With the shared table cleared as well, the map finds no wall texture anywhere.
  bare.SetChunk(WorldChunk::kMapObjects, [](ChunkRecords& out) { out.AddBytes({25, 0, 0, 0, 0, 0}); });
  bare.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 6020}}));
  game->mapObjects.Clear();  // the worlds above added theirs
  EXPECT_FATAL_DETAIL(Load(bare), FatalHead("Game/SDungeonMap", 182),
                      "Map \"test_d1\" has no floor of its own and no world opened so far a wall texture, in "
                      "\"OrvaneTest record " +
                          std::to_string(bare.ChunkStarts().at(WorldChunk::kMaps)) + "\"");
}

// Each tag the loader compares is checked: a changed byte ends in the archive's tag report naming the
// record. A world without a surface prefix never reads the two records of the world map.
TEST_F(WorldLoad, EveryTagIsComparedAndAnEmptyPrefixSkipsTwoRecords) {
  WorldRecordWriter surface = Writer(133, "test_s");
  surface.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 6020}}));
  const std::map<WorldChunk, uint16_t> starts = surface.ChunkStarts();
  struct Case {
    const char* what;
    uint16_t id;
    size_t offset;
    const char* tags;  // the report's expected and found tag
  };
  // Each case changes one byte to 0x7F, which is none of the expected tags, so the report can name
  // both values. The surface prefix is needed for the world map case, since its tag is not read
  // without one. Offset 10 of the maps record is the first map's 'G', and the list must hold a map
  // for that byte to exist.
  for (const Case& c : std::vector<Case>{
           {"header", 3999, 4, "expected tag 0x9E, found 0x7F"},
           {"header's third tag", 3999, 6, "expected tag 0x11, found 0x7F"},
           {"chunk", starts.at(WorldChunk::kSkies), 0, "expected tag 'B' (0x42), found 0x7F"},
           {"world map", starts.at(WorldChunk::kWorldMap), 0, "expected tag 'L' (0x4C), found 0x7F"},
           {"local table", starts.at(WorldChunk::kLocalItemTypes), 0, "expected tag 'D' (0x44), found 0x7F"},
           {"maps record", starts.at(WorldChunk::kMaps), 0, "expected tag 0x01, found 0x7F"},
           {"map header", starts.at(WorldChunk::kMaps), 10, "expected tag 'G' (0x47), found 0x7F"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FATAL_DETAIL(LoadChanged(surface, c.id, c.offset, 0x7F), FatalHead("Core/SArchive", 140),
                        "OrvaneTest record " + std::to_string(c.id) + ": " + c.tags);
  }

  for (int version : {71, 133}) {
    SCOPED_TRACE(version);
    WorldRecordWriter bare = Writer(version, "");
    bare.SetChunk(WorldChunk::kMaps, MapsChunk({{"test_d1", 0, 6020}}));
    const uint16_t first = bare.ChunkStarts().at(WorldChunk::kWorldMap);
    // The next chunk starts two records on, so both records exist in the file even though they are
    // not read.
    EXPECT_EQ(bare.ChunkStarts().at(WorldChunk::kAbilities), first + 2);
    // The two records are damaged one after the other, in separate loads. A loader that compared
    // either tag would end in a fatal error; here both loads must come through, and the second is
    // then checked for its map.
    LoadChanged(bare, first, 0, 0x7F);
    SDungeonWorld& w = LoadChanged(bare, uint16_t(first + 1), 0, 0x7F);
    ASSERT_EQ(w.maps.size(), 1u);
    EXPECT_EQ(w.maps[0]->name, "test_d1");
  }
}

// Every table's chunk is read by its own reader in its place: the local tables name records of
// chunks read before them, in both layouts.
void WorldLoad::LoadEveryTable(int version) {
  {
    WorldRecordWriter writer = Writer(version, "");
    tables.AddAll(writer);
    // The local table names one shared object. Its number within this world is 1, as number 0
    // stands for no object, and the maps record below refers to the wall by that 1.
    writer.SetChunk(WorldChunk::kLocalMapObjects, [](ChunkRecords& out) {
      out.AddBytes({'C', 0, 1, 0, 't', 'e', 's', 't', '_', 'w', 'a', 'l', 'l', 0});
    });
    writer.SetChunk(WorldChunk::kLocalMonsterTypes, [](ChunkRecords& out) {
      out.AddBytes({'E', 0, 1, 0, 't', 'e', 's', 't', '_', 'r', 'a', 't', 0});
    });
    writer.SetChunk(WorldChunk::kMaps, [](ChunkRecords& out) {
      out.AddBytes({1, 0, 1, 0, 0, 0, 0});  // the default floor is local map object 1, no maps
    });
    SDungeonWorld& w = Load(writer);

    ASSERT_EQ(game->mapObjects.objects.Size(), 2);
    EXPECT_EQ(game->mapObjects.objects[0]->kind, 20);
    const SMapObject* wall = game->mapObjects.Find("test_wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(w.defaultFloorObject, wall);
    // Slot 0 is the "none" entry. Slot 1 leads to shared index 1, the wall, because the door was
    // added first. The two numbers agree by chance of that order: one is local to the world, the
    // other belongs to the shared table.
    EXPECT_EQ(w.mapObjectIndexes, (std::vector<uint16_t>{SMapObjects::kNoIndex, 1}));
    ASSERT_NE(game->monsterTypes.FindType("test_rat"), nullptr);
    // The link must lead to the appearance in the game's table, not to the one in the source
    // tables the record was written from.
    EXPECT_EQ(game->monsterTypes.FindType("test_rat")->appearance,
              game->monsterTypes.FindAppearance("test_look"));
    EXPECT_EQ(w.LocalMonsterType(1), game->monsterTypes.FindType("test_rat"));
    ASSERT_EQ(game->npcConversations.topics.size(), 1u);
    EXPECT_STREQ(game->npcConversations.topics[0]->title, "Talk");
    EXPECT_NE(game->faces.Find("test_head"), nullptr);
    EXPECT_NE(game->npcTypes.Find("test_smith"), nullptr);
    EXPECT_EQ(game->skies.records.Size(), 1);
    EXPECT_NE(game->spellEffects.Find("test_glow"), nullptr);
    ASSERT_NE(game->spells.Find("test_spark"), nullptr);
    EXPECT_STREQ(game->spells.Find("test_spark")->aimedAnimation, "test_glow");
    EXPECT_NE(game->interiorPictures.Find("test_inn"), nullptr);
  }
}

// A monster casts a spell on itself, by touch or as a missile: a world in which one knows a wave spell
// is refused as it opens, naming the world that brings the two together.
TEST_F(WorldLoad, AMonsterThatKnowsASpellOfAKindNoMonsterCastsIsFatal) {
  // The rat is given two spells by name before its record is written. "test_spark" comes with the
  // first world; "test_wave" does not exist yet, and a name without a spell must not stop that
  // world from loading.
  tables.monsters.types[0]->effects.entries.Add(
      OrvaneTest::Effect(31, 1, SEnchantment::kModeOnUse, 0, "test_spark"));
  tables.monsters.types[0]->effects.entries.Add(
      OrvaneTest::Effect(31, 1, SEnchantment::kModeOnUse, 0, "test_wave"));
  // The missile it knows loads; the wave is in no world yet.
  WorldRecordWriter first = Writer(133, "");
  tables.AddAll(first);
  Load(first);
  ASSERT_NE(game->monsterTypes.FindType("test_rat"), nullptr);
  // Confirms that the spell which loaded without complaint has kind 3, the highest a monster may
  // cast, so the refusal below begins exactly one kind higher.
  ASSERT_EQ(game->spells.Find("test_spark")->targetKind, 3);

  SSpells waves;
  auto wave = std::make_unique<SSpell>();
  wave->name.SetName("test_wave");
  wave->targetKind = 4;
  waves.records.Add(std::move(wave));
  // This world holds no monster types of its own. The conflict appears when its spell joins the
  // rat already in the shared table, so the check has to cover earlier worlds too, and the report
  // names the later one.
  WorldRecordWriter later = Writer(133, "");
  later.SetChunk(WorldChunk::kSpells, OrvaneTools::SpellChunk(waves));
  EXPECT_FATAL_DETAIL(
      Load(later, "OrvaneLater"), FatalHead("Objects/SMonsterTypes", 112),
      "OrvaneLater: monster type \"test_rat\" knows the spell \"test_wave\" of target kind 4; "
      "monsters cast kinds 1 to 3");
}

TEST_F(WorldLoad, EveryTableLoadsIntoTheSharedTables) {
  LoadEveryTable(133);
}

TEST_F(WorldLoad, EveryTableLoadsIntoTheSharedTablesInTheOldLayout) {
  LoadEveryTable(71);
}

}  // namespace

namespace {

TEST(WorldList, StartGameChoicesByKind) {
  SWorldList list;
  auto entry = [](const char* id, const char* title, uint8_t kind, uint8_t withGame) {
    SWorldFileEntry e;
    e.worldId = id;
    e.title = title;
    e.kind = kind;
    e.loadWithGame = withGame;
    return e;
  };
  // Three worlds are marked to load with the game, one for each kind. "Away" shares kind 2 with
  // "Peak" but is not marked, so it must be left out.
  list.fileEntries = {entry("isle", "Isle", 1, 1), entry("peak", "Peak", 2, 1), entry("deep", "Deep", 3, 1),
                      entry("away", "Away", 2, 0)};
  struct Case {
    uint8_t kind;
    std::string id, text;
  };
  // The choice's id is the world's id with "_STARTGAME" added, and the number in its text depends
  // on the kind: 50, 100 or 200.
  for (const Case& c : std::vector<Case>{{1, "isle_STARTGAME", "Isle (50\t)"},
                                         {2, "peak_STARTGAME", "Peak (100\t)"},
                                         {3, "deep_STARTGAME", "Deep (200\t)"}}) {
    std::vector<SWorldList::Choice> choices;
    list.AddStartGameItems(c.kind, &choices);
    ASSERT_EQ(choices.size(), 1u) << int(c.kind);
    EXPECT_EQ(choices[0].id, c.id);
    EXPECT_EQ(choices[0].text, c.text);
  }
  list.AddStartGameItems(2, nullptr);  // no game, no conversation: nothing to add to
}

}  // namespace

namespace {

// The world's own save record across its versions, with a map the world no longer has skipped.
TEST(WorldState, TheWorldRecordAcrossItsVersions) {
  struct Case {
    int version;
    int32_t x, y, time;
  };
  // The cases sit on both sides of each change: 90 has neither position nor time, 91 and 99 have
  // the position, and 100 has both. A field the record lacks is expected as 0.
  for (const Case& c :
       std::vector<Case>{{90, 0, 0, 0}, {91, 40, -3, 0}, {99, 40, -3, 0}, {100, 40, -3, 9000}}) {
    Bytes world = Written([&](SArchive& a) {
      a.SerializeTag('V');
      int32_t x = 40, y = -3, time = 9000;
      if (c.version > 90) {
        a.SerializeInt(x);
        a.SerializeInt(y);
      }
      if (c.version >= 100) a.SerializeInt(time);
      // Each map's record follows the world's in the order of the list.
      uint16_t count = 2, gone = 4001, kept = 4002;
      a.SerializeShort(count);
      std::string name = "gone";
      a.SerializeString(name);
      a.SerializeShort(gone);
      name = "test_d1";
      a.SerializeString(name);
      a.SerializeShort(kept);
    });
    if (c.version == 100) {
      // Written out by hand so that writer and reader cannot share a mistake. Integers start on
      // multiples of 4, hence three zeros after 'V'. The name "gone" and its closing zero end on
      // an odd offset, so one filler byte precedes 0x0FA1, which is 4001.
      const Bytes byHand = {'V',  0,    0,   0,   40,  0,   0,   0,   0xFD, 0xFF, 0xFF, 0xFF,
                            0x28, 0x23, 0,   0,   2,   0,   'g', 'o', 'n',  'e',  0,    0,
                            0xA1, 0x0F, 't', 'e', 's', 't', '_', 'd', '1',  0,    0xA2, 0x0F};
      EXPECT_EQ(world, byHand);
    }
    Bytes map = {2, 0, 0, 0, 0, 0, 0, 0};  // never visited
    // From 93 the record carries the next monster id, 5 here. Before that nothing is stored, and
    // the map is expected to end up with 1.
    if (c.version >= 93) map.insert(map.end(), {5, 1});
    map.insert(map.end(), {0, 0, 0});
    // The records are numbered from 4000: the world, then a one-byte record for the map that is
    // gone, then the map that is kept. The lone 9 is no usable map record, so loading succeeds
    // only if it is passed over.
    OrvaneTest::OpenedWorld save(OrvaneTest::DatabaseImage({world, {9}, map}), "Save");
    SDungeonWorld loaded;
    loaded.surfacePrefix = "test_s";
    loaded.surfaceWidth = 3;
    loaded.surfaceHeight = 2;
    loaded.maps.push_back(std::make_unique<SDungeonMap>());
    loaded.maps[0]->name = "test_d1";
    SSaveManager saves;
    ASSERT_TRUE(SDungeonWorld::CheckState(save.file(), c.version, 4000, saves, &loaded)) << c.version;
    SArchive archive(nullptr);
    loaded.LoadState(save.file(), archive, c.version, 4000, saves);
    EXPECT_EQ(loaded.partyX, c.x) << c.version;
    EXPECT_EQ(loaded.partyY, c.y);
    EXPECT_EQ(loaded.partyTime, c.time);
    EXPECT_EQ(loaded.maps[0]->nextMonsterId, c.version >= 93 ? 5 : 1);
  }
}

// Where the writer can have put the party: on a cell of the window round a surface tile, that is up to
// 21 cells beyond the surface's edge, at a minute the save's clock has reached; nowhere but (0, 0) in
// a world without a surface. And the record ends after its list of maps.
TEST(WorldState, APartyTheWriterCannotHavePlacedIsRefused) {
  struct Case {
    int32_t x, y, time;
    bool surface;
    uint16_t listed;
    std::string failure;
  };
  const std::string damaged = "record 4000 is damaged: ";
  // An empty failure text marks a record that must be accepted. With a surface of 3 by 2 tiles,
  // the cells run from 0 to 62 and 0 to 41, and a border of 21 gives -21 to 83 and -21 to 62. For
  // tiles 00 to 99, tile 00 starts at -21, so the limits are -42 and 98 * 21 + 20 + 21 = 2099.
  const Case cases[] = {
      {-21, -21, 1000, true, 1, ""},
      {83, 62, 0, true, 1, ""},
      // Tiles 00 to 99 each way with the widest border round them: any surface a world, or an earlier
      // version of it, can have had; the world's own surface now does not matter.
      {-42, 2099, 0, true, 1, ""},
      {-42, 2099, 0, false, 1, ""},
      {-43, 5, 0, true, 1, damaged + "the party stands at (-43, 5), beyond any surface of tiles 00 to 99"},
      {4, 2100, 0, false, 1, damaged + "the party stands at (4, 2100), beyond any surface of tiles 00 to 99"},
      {0x400000A3, 5, 0, true, 1,
       damaged + "the party stands at (1073741987, 5), beyond any surface of tiles 00 to 99"},
      {4, 5, 1001, true, 1, damaged + "the party was placed at minute 1001, after the save's clock at 1000"},
      {4, 5, -1, true, 1,
       damaged + "the party was placed at minute 4294967295, after the save's clock at 1000"},
      {0, 0, 0, false, 1, ""},
      // A count one lower leaves the last map's name and record number over, and the container's padding.
      {4, 5, 0, true, 0, damaged + "14 bytes follow its list of 0 maps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    Bytes world = Written([&](SArchive& a) {
      a.SerializeTag('V');
      int32_t x = c.x, y = c.y, time = c.time;
      a.SerializeInt(x);
      a.SerializeInt(y);
      a.SerializeInt(time);
      uint16_t count = c.listed, record = 4001;
      a.SerializeShort(count);
      std::string name = "test_d1";
      a.SerializeString(name);
      a.SerializeShort(record);
    });
    world.insert(world.end(), {0, 0});                          // the container's padding
    const Bytes map = {2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};  // never visited
    OrvaneTest::OpenedWorld save(OrvaneTest::DatabaseImage({world, map}), "Save");
    SDungeonWorld loaded;
    if (c.surface) {
      loaded.surfacePrefix = "test_s";
      loaded.surfaceWidth = 3;
      loaded.surfaceHeight = 2;
    }
    loaded.maps.push_back(std::make_unique<SDungeonMap>());
    loaded.maps[0]->name = "test_d1";
    // A value that no case uses, so it can be told apart from a position taken out of a refused
    // record.
    loaded.partyX = 7;
    SSaveManager saves;
    // The clock itself is still allowed: the first case is placed at minute 1000 and passes, while
    // 1001 is refused. Minute -1 is compared without a sign, so it counts as far later than the
    // clock, not earlier.
    saves.saveClock = 1000;
    std::string failure;
    // The return value and the text must agree: true goes with an empty failure, false with the
    // exact message.
    EXPECT_EQ(SDungeonWorld::CheckState(save.file(), 133, 4000, saves, &loaded, &failure), c.failure.empty());
    EXPECT_EQ(failure, c.failure);
    SArchive archive(nullptr);
    // LoadState is run even for the records CheckState refused. With checking on it must come back
    // without a fatal error and leave the party where it was.
    archive.SetChecking(true);
    loaded.LoadState(save.file(), archive, 133, 4000, saves);
    EXPECT_EQ(loaded.partyX, c.failure.empty() ? c.x : 7) << "a refused record leaves the world as it was";
  }
}

}  // namespace
