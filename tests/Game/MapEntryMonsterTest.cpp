/*
 * Map entries and monsters are decoded here from hand-written byte records and encoded back, in
 * two forms. The world form goes through Serialize, whose layout depends on a version number; the
 * save form goes through SaveState and LoadState, where a mask tells which fields follow. A Reader
 * holds the input bytes, Written collects the output, and the two are compared byte for byte. Bad
 * world data must stop with a fatal message naming the record, while a save read in checking mode
 * must leave a failed archive. The last tests cover health limits and aggressiveness, which depend
 * on the monster's type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/SArchive.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "Objects/SMonsterType.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::FatalHead;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

// The smallest coordinates refused are x = 16 and y = 12, and the tests below use exactly these.
// An entry may also stand at (255, 255), which passes the check although it lies outside.
const SMapBounds kMap{16, 12};

// Keeps the record together with the archive that reads it. The archive is attached to the record
// member, so the Reader has to live as long as anything read from it is still in use.
struct Reader {
  // The name comes back in the fatal messages, so tests that compare those messages depend on this
  // default.
  explicit Reader(const Bytes& bytes, const char* name = "OrvaneBase record 4102")
      : record(RecordOf(bytes, name)), archive(nullptr) {
    archive.AttachRecord(record);
  }
  PdbRecord record;
  SArchive archive;
};

TEST(MapEntries, AFreshEntry) {
  SMapEntry entry;
  EXPECT_EQ(entry.names, nullptr);
  EXPECT_EQ(entry.state, 0);
  EXPECT_EQ(entry.flags, 0x01);
  EXPECT_EQ(entry.x, 255);
  EXPECT_EQ(entry.y, 255);
  EXPECT_EQ(entry.scriptByte, 0);
}

// Each layout has to be consumed to its last byte and then written back unchanged at the same
// version, so a change for one version must leave the others alone.
TEST(MapEntries, WorldFormAcrossItsVersions) {
  struct Case {
    int version;
    Bytes bytes;
    uint8_t x, y;
  };
  // Version 52 puts the texts first: they take 11 bytes, so a pad byte brings the 16-bit state to
  // offset 12. Version 53 moves the state to the front and needs no pad. Version 54 adds x and y
  // before the flags; the older forms leave both at 255.
  const std::vector<Case> cases = {
      {52, {'d', 'o', 'o', 'r', 0, 0, 'p', 'r', 'o', 'g', 0, 0, 0x41, 0x02, 6, 2, 0x05}, 255, 255},
      {53, {0x41, 0x02, 'd', 'o', 'o', 'r', 0, 0, 'p', 'r', 'o', 'g', 0, 6, 2, 0x05}, 255, 255},
      {54, {0x41, 0x02, 'd', 'o', 'o', 'r', 0, 0, 'p', 'r', 'o', 'g', 0, 6, 2, 4, 9, 0x05}, 4, 9},
  };
  for (const Case& c : cases) {
    Reader in(c.bytes);
    SMapEntry entry;
    entry.Serialize(in.archive, c.version, kMap);
    EXPECT_EQ(in.archive.Remaining(), 0u) << c.version;
    ASSERT_NE(entry.names, nullptr);
    EXPECT_STREQ(entry.names->name, "door");
    // The lone 0 after "door" is an empty key, and an empty text is stored as a null pointer.
    EXPECT_EQ(entry.names->npcKey, nullptr);
    EXPECT_STREQ(entry.names->scriptProgram, "prog");
    // The low byte comes first: 0x41, 0x02 reads as 0x0241.
    EXPECT_EQ(entry.state, 0x0241) << c.version;
    EXPECT_EQ(entry.id, 6);
    EXPECT_EQ(entry.pileId, 2);
    EXPECT_EQ(entry.flags, 0x05);
    EXPECT_EQ(entry.x, c.x);
    EXPECT_EQ(entry.y, c.y);
    EXPECT_EQ(Written([&](SArchive& a) { entry.Serialize(a, c.version, kMap); }), c.bytes) << c.version;
  }

  // Two state bytes, three empty texts, id 3, pile 0, the position (255, 255) and the flags.
  Reader nameless({0, 0, 0, 0, 0, 3, 0, 255, 255, 0x08});
  SMapEntry entry;
  entry.Serialize(nameless.archive, 54, kMap);
  EXPECT_EQ(entry.names, nullptr) << "no texts, no names record";

  Reader outside({0, 0, 0, 0, 0, 3, 0, 16, 2, 0x08});
  EXPECT_FATAL_DETAIL(entry.Serialize(outside.archive, 54, kMap), FatalHead("Game/SMapEntry", 60),
                      "Map entry 3 stands at (16, 2) outside the map in \"OrvaneBase record 4102\"");
}

// A field is saved when its present value or the world's value is not 0. Comparing with the world
// alone would not explain the first result, where unchanged fields are written too.
TEST(MapEntries, SaveFormKeepsWhatPlayChanged) {
  Reader in({0x81, 0, 0, 0, 0, 4, 3, 255, 255, 0x06});
  SMapEntry lever;
  lever.Serialize(in.archive, 54, kMap);
  // The caller writes the id and SaveState goes on from the mask. The id also shifts the
  // alignment: the mask lands at offset 1 and the pile at 2, so a pad byte precedes the state at
  // offset 4.
  auto saved = [&] {
    return Written([&](SArchive& a) {
      uint8_t id = lever.id;
      a.SerializeByte(id);
      lever.SaveState(a);
    });
  };
  // Unchanged, non-zero: the fields stand as they are.
  EXPECT_EQ(saved(), (Bytes{4, 0x07, 3, 0, 0x81, 0, 0x06}));
  // Play set everything to 0: written anyway, so a load cannot bring the world's values back.
  lever.state = 0;
  lever.pileId = 0;
  lever.flags = 0;
  lever.scriptByte = -2;
  const Bytes zeroed = saved();
  // Mask 0x0F announces four fields: pile 0, a pad, the two state bytes, flags 0, and the script
  // byte -2 as 0xFE.
  EXPECT_EQ(zeroed, (Bytes{4, 0x0F, 0, 0, 0, 0, 0, 0xFE}));

  // Loading runs in the game's two steps: first the world form fills in 0x81, 3 and 0x06, then the
  // saved zeros must replace them.
  Reader again({0x81, 0, 0, 0, 0, 4, 3, 255, 255, 0x06});
  SMapEntry loaded;
  loaded.Serialize(again.archive, 54, kMap);
  Reader state(zeroed);
  uint8_t id = 0;
  state.archive.SerializeByte(id);
  loaded.LoadState(state.archive);
  EXPECT_EQ(loaded.state, 0);
  EXPECT_EQ(loaded.pileId, 0);
  EXPECT_EQ(loaded.flags, 0);
  EXPECT_EQ(loaded.scriptByte, -2);

  // A bare entry whose world gave nothing saves only its id and an empty mask.
  SMapEntry bare;
  // A fresh entry starts with flags 0x01, so both the present and the world's flags are cleared to
  // get an empty mask.
  bare.flags = 0;
  bare.world.flags = 0;
  bare.id = 9;
  // SaveState writes no id itself, which is why a single mask byte comes out.
  EXPECT_EQ(Written([&](SArchive& a) { bare.SaveState(a); }), (Bytes{0}));
  // Absent fields keep the world's values.
  Reader partial({0x08, 0x11});
  // Bit 0x08 announces the script byte alone. The state is not in the mask and stays at the 0 left
  // by the load before.
  loaded.LoadState(partial.archive);
  EXPECT_EQ(loaded.scriptByte, 0x11);
  EXPECT_EQ(loaded.state, 0);
}

class Monsters : public OrvaneTest::TablesGame {
 protected:
  // Puts a type into the game's table and returns a reference to it. The defaults describe a
  // creature; category 4 makes a person, which several rules below treat differently.
  SMonsterType& AddType(const char* name, uint16_t maxHitPoints, uint8_t category = 2, uint8_t flags = 12) {
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName(name);
    type->maxHitPoints = maxHitPoints;
    type->category = category;
    type->flags = flags;
    // Taken before the move, since the local pointer no longer owns the type afterwards.
    SMonsterType& kept = *type;
    game->monsterTypes.types.Add(std::move(type));
    return kept;
  }
};

TEST_F(Monsters, WorldFormAcrossItsVersions) {
  SMonsterType& rat = AddType("base_rat", 40);
  SDungeonWorld world;
  // A monster's type number is an index into this table: 2 finds the rat, 0 and 1 find empty
  // slots, and 3 is past the end.
  world.localMonsterTypes = {nullptr, nullptr, &rat};
  struct Case {
    int version;
    Bytes bytes;
    int16_t hitPoints;
    uint8_t flags;
    uint8_t pileId;
  };
  // Up to version 70 a hit point word follows the type number; from 71 on it is gone and the
  // monster starts at its type's maximum, 40. Versions 65 and 69 carry two extra bytes after the
  // entry id, which are skipped, and cut the flags from 0x1F to 0x07. Version 89 appends the pile
  // id.
  const std::vector<Case> cases = {
      {52, {2, 0, 25, 0, 7, 0x1F, 3, 5, 6}, 25, 0x1F, 0},
      {65, {2, 0, 25, 0, 7, 0x1F, 3, 0xAA, 0xBB, 5, 6}, 25, 0x07, 0},
      {69, {2, 0, 25, 0, 7, 0x1F, 3, 0xAA, 0xBB, 5, 6}, 25, 0x07, 0},
      {70, {2, 0, 25, 0, 7, 0x1F, 3, 5, 6}, 25, 0x1F, 0},
      {71, {2, 0, 7, 0x1F, 3, 5, 6}, 40, 0x1F, 0},
      {88, {2, 0, 7, 0x1F, 3, 5, 6}, 40, 0x1F, 0},
      {89, {2, 0, 7, 0x1F, 3, 5, 6, 8}, 40, 0x1F, 8},
  };
  for (const Case& c : cases) {
    Reader in(c.bytes);
    SMonster monster;
    monster.Serialize(in.archive, c.version, world, kMap);
    EXPECT_EQ(in.archive.Remaining(), 0u) << c.version;
    EXPECT_EQ(monster.type, &rat);
    EXPECT_EQ(monster.hitPoints, c.hitPoints) << c.version;
    EXPECT_EQ(monster.id, 7);
    EXPECT_EQ(monster.flags, c.flags) << c.version;
    EXPECT_EQ(monster.entryId, 3);
    EXPECT_EQ(monster.x, 5);
    EXPECT_EQ(monster.y, 6);
    EXPECT_EQ(monster.pileId, c.pileId) << c.version;
  }

  SMonster monster;
  for (uint16_t number : {0, 1, 3}) {
    Bytes bytes = {uint8_t(number), 0, 7, 0, 3, 5, 6, 0};
    Reader in(bytes);
    EXPECT_FATAL_DETAIL(monster.Serialize(in.archive, 89, world, kMap), FatalHead("Game/SMonster", 92),
                        "Monster type " + std::to_string(number) +
                            " is not in the local table in \"OrvaneBase record 4102\"");
  }
  // y = 12 equals the map's height, one past the last row.
  Reader outside({2, 0, 7, 0, 3, 5, 12, 0});
  EXPECT_FATAL_DETAIL(monster.Serialize(outside.archive, 89, world, kMap), FatalHead("Game/SMonster", 110),
                      "Monster 7 stands at (5, 12) outside the map in \"OrvaneBase record 4102\"");
  // A save keeps a monster below 0 only for its entry's program: a world does not start one there.
  Reader below({2, 0, 0xFB, 0xFF, 7, 0x1F, 3, 5, 6});
  EXPECT_FATAL_DETAIL(monster.Serialize(below.archive, 70, world, kMap), FatalHead("Game/SMonster", 96),
                      "Monster 7 has -5 hit points in \"OrvaneBase record 4102\"");
  Reader written({2, 0, 7, 0x1F, 3, 5, 6, 8});
  monster.Serialize(written.archive, 89, world, kMap);
  EXPECT_EQ(Written([&](SArchive& a) { monster.Serialize(a, 89, world, kMap); }),
            (Bytes{2, 0, 7, 0x1F, 3, 5, 6, 8}));
}

TEST_F(Monsters, SaveForm) {
  SMonsterType& rat = AddType("base_rat", 40);
  SMonsterType& merchant = AddType("base_merchant", 30, 4);
  // Types are saved as dictionary numbers. Starting from empty dictionaries makes the numbers in
  // the expected bytes predictable: 1 for the rat, 2 for the merchant.
  game->saveManager.ResetDictionaries();
  SMonster quiet;
  quiet.type = &rat;
  quiet.id = 12;
  // Id, pad, type number and an empty mask: a monster with nothing set takes five bytes.
  EXPECT_EQ(Written([&](SArchive& a) { quiet.SaveState(a, game->saveManager); }), (Bytes{12, 0, 1, 0, 0}));

  SMonster busy;
  busy.type = &merchant;
  busy.id = 5;
  busy.hitPoints = 29;
  busy.flags = 0xE4;
  busy.entryId = 3;
  busy.pileId = 2;
  busy.x = 0;
  busy.y = 7;
  // After id, pad and number 2 comes mask 0x1F with its pad, then hit points 29, flags, entry,
  // pile and position. One bit covers both coordinates, so x is written although it is 0.
  const Bytes bytes = {5, 0, 2, 0, 0x1F, 0, 29, 0, 0xE4, 3, 2, 0, 7};
  EXPECT_EQ(Written([&](SArchive& a) { busy.SaveState(a, game->saveManager); }), bytes);

  auto load = [&](const Bytes& saved, const SMonsterType& type, bool checking) {
    Reader in(saved);
    in.archive.SetChecking(checking);
    uint8_t id = 0;
    uint16_t number = 0;
    in.archive.SerializeByte(id);
    in.archive.SerializeShort(number);
    SMonster monster;
    // The type is set before LoadState, because the hit point limit and the flag bits that survive
    // depend on it.
    monster.type = &type;
    monster.id = id;
    monster.LoadState(in.archive, kMap);
    EXPECT_FALSE(in.archive.HasFailed());
    return monster;
  };
  SMonster person = load(bytes, merchant, false);
  EXPECT_EQ(person.hitPoints, 29);
  EXPECT_EQ(person.flags, 0xE4) << "a person keeps its display bits";
  EXPECT_EQ(person.entryId, 3);
  EXPECT_EQ(person.pileId, 2);
  EXPECT_EQ(person.y, 7);
  // Loaded as a creature whose maximum is lower: clamped, and only the low flag bits stay.
  SMonsterType& weak = AddType("base_weak", 10);
  // 29 hit points are cut to the maximum of 10, and 0xE4 loses its upper bits, leaving 0x04.
  SMonster creature = load(bytes, weak, false);
  EXPECT_EQ(creature.hitPoints, 10);
  EXPECT_EQ(creature.flags, 0x04);

  // Mask 0x10 announces only the position, and x = 16 is off the map. With checking on this marks
  // the archive as failed instead of ending in a fatal error.
  Reader outside({5, 0, 1, 0, 0x10, 16, 0});
  outside.archive.SetChecking(true);
  uint8_t id = 0;
  uint16_t number = 0;
  outside.archive.SerializeByte(id);
  outside.archive.SerializeShort(number);
  SMonster scratch;
  scratch.type = &rat;
  scratch.LoadState(outside.archive, kMap);
  EXPECT_TRUE(outside.archive.HasFailed()) << "a monster off its map refuses the save";
}

TEST_F(Monsters, HealthStaysWithinItsBounds) {
  SMonsterType& rat = AddType("base_rat", 40);
  SMonster monster;
  monster.type = &rat;
  struct Case {
    int32_t delta;
    int16_t expected;
  };
  // Each case starts from 30. The large deltas show that the sum must be clamped before it is
  // narrowed to 16 bits: 30 + 40000 would wrap to -25506 and end at 0 instead of 40.
  for (const Case& c : std::vector<Case>{{-50, 0}, {50, 40}, {40000, 40}, {-40000, 0}, {5, 35}}) {
    monster.hitPoints = 30;
    monster.AddHealth(c.delta);
    EXPECT_EQ(monster.hitPoints, c.expected) << c.delta;
  }
  monster.SetHealth(99);
  EXPECT_EQ(monster.hitPoints, 40);
  monster.SetHealth(-3);
  EXPECT_EQ(monster.hitPoints, 0);
  monster.SetHealth(13);
  // 13 of 40 is 32.5 percent, rounded down.
  EXPECT_EQ(monster.GetHealthPercent(), 32);
  // The field is set directly, past SetHealth's clamp, so the percentage has to limit itself.
  monster.hitPoints = 41;
  EXPECT_EQ(monster.GetHealthPercent(), 100);
  monster.hitPoints = -1;
  EXPECT_EQ(monster.GetHealthPercent(), 0);
  // A maximum of 0 must be caught before the division.
  SMonsterType& ghost = AddType("base_ghost", 0);
  monster.type = &ghost;
  monster.hitPoints = 5;
  EXPECT_EQ(monster.GetHealthPercent(), 0) << "a type without hit points";
}

TEST_F(Monsters, Aggressiveness) {
  SMonsterType& wolf = AddType("base_wolf", 10, 2, 0x0C);
  SMonsterType& deer = AddType("base_deer", 10, 2, 0x08);
  SMonsterType& guard = AddType("base_guard", 10, 4, 0x0C);
  struct Case {
    const SMonsterType* type;
    uint8_t flags;
    bool aggressive;
  };
  // Monster flag 0x04 makes either creature aggressive. Flag 0x02 works only if the type has its
  // own 0x04 bit, as the wolf's 0x0C does and the deer's 0x08 does not. The guard's category 4
  // overrules both.
  const std::vector<Case> cases = {
      {&wolf, 0x00, false}, {&wolf, 0x02, true},   {&wolf, 0x04, true},   {&deer, 0x02, false},
      {&deer, 0x04, true},  {&guard, 0x04, false}, {&guard, 0x06, false},
  };
  for (const Case& c : cases) {
    SMonster monster;
    monster.type = c.type;
    monster.flags = c.flags;
    EXPECT_EQ(monster.IsAggressive(), c.aggressive) << c.type->name.name << " " << int(c.flags);
  }
}

}  // namespace
