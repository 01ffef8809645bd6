/*
 * Follows timed effects and diseases on monsters through SDungeonMap, which keeps one effect list
 * per monster id. The tests add effects, then look at merging, sums, the turn-by-turn tick, the
 * text lines, moving a list to another map and the saved bytes. Adding, summing and describing
 * need only the id; the tick tests use a real monster as well, since poison and paralysis change
 * its hit points, flags and picture. Those changes to the display are caught by an
 * ExplorationRecorder set as the map's host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Game/SDungeonMap.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffect.h"
#include "Game/SMonsterEffectList.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SMonsterType.h"
#include "support/ExplorationRecorder.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;

// Every list in these tests belongs to this id; kId + 1 stands for a monster without one.
constexpr uint8_t kId = 4;

// A map with one monster whose display slot is 9, the slot in which marks and picture changes are
// expected. The map points at the host inside the same struct, so the struct must not be copied or
// moved.
struct MapWithMonster {
  MapWithMonster() {
    map.exploration = &host;
    auto monster = std::make_unique<SMonster>();
    monster->id = kId;
    monster->hitPoints = 40;
    // Has bits above the low five, so the poison test can see them being cleared.
    monster->flags = 0x6A;
    monster->displaySlot = 9;
    map.monsters.push_back(std::move(monster));
  }
  SMonster& monster() { return *map.monsters[0]; }
  OrvaneTest::ExplorationRecorder host;
  SDungeonMap map;
};

// The arguments after the id are strength, duration, kind, key and name. Kind, key and name
// together identify an effect, and a second one with the same three is merged into the first.
TEST(MonsterEffects, TheMergeRuleRaisesOnlyStrongerOrLonger) {
  struct Case {
    int16_t strength;
    uint32_t duration;
    int16_t expectStrength;
    uint32_t expectDuration;
  };
  // Each case meets an effect of strength 5 with 12 turns. Equal strength keeps the longer
  // duration, a stronger effect replaces both values even if it is shorter (6 for 3 turns), and a
  // weaker one is ignored however long it lasts.
  const std::vector<Case> cases = {{5, 10, 5, 12}, {5, 15, 5, 15}, {6, 3, 6, 3}, {4, 99, 5, 12}};
  for (const Case& c : cases) {
    SDungeonMap map;
    map.AddMonsterEffect(kId, 5, 12, 10, 0, nullptr);
    map.AddMonsterEffect(kId, c.strength, c.duration, 10, 0, "");  // no name and an empty one are equal
    SMonsterEffectList* list = map.FindMonsterEffects(kId);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->effects.size(), 1u) << c.strength << "/" << c.duration;
    EXPECT_EQ(list->effects[0]->strength, c.expectStrength);
    EXPECT_EQ(list->effects[0]->duration, c.expectDuration);
  }
  // Another key or name makes a new effect; only one list per monster.
  SDungeonMap map;
  map.AddMonsterEffect(kId, 5, 12, 10, 0, nullptr);
  map.AddMonsterEffect(kId, 5, 12, 10, 1, nullptr);
  map.AddMonsterEffect(kId, 5, 12, 10, 0, "base_holy");
  EXPECT_EQ(map.effectLists.size(), 1u);
  EXPECT_EQ(map.FindMonsterEffects(kId)->effects.size(), 3u);
  EXPECT_NE(map.FindMonsterEffect(kId, 10, 0, "base_holy"), nullptr);
  EXPECT_EQ(map.FindMonsterEffect(kId, 10, 0, "base_fire"), nullptr);
  EXPECT_EQ(map.FindMonsterEffect(kId + 1, 10, 0, nullptr), nullptr);
}

TEST(MonsterEffects, SumsAndStates) {
  SDungeonMap map;
  // Kind 28 is a state: strengths 3 and 7 do not add up to 10 but give 1.
  map.AddMonsterEffect(kId, 3, 5, 28, 0, nullptr);
  map.AddMonsterEffect(kId, 7, 5, 28, 1, nullptr);
  EXPECT_EQ(map.SumMonsterEffect(kId, 28), 1) << "two paralyses are one state";
  map.AddMonsterEffect(kId, 3, 5, 8, 0, nullptr);
  map.AddMonsterEffect(kId, -5, 5, 8, 1, nullptr);
  // An ordinary kind adds its signed strengths: 3 - 5 = -2.
  EXPECT_EQ(map.SumMonsterEffect(kId, 8), -2);
  EXPECT_EQ(map.SumMonsterEffect(kId, 27), 0);
  EXPECT_EQ(map.SumMonsterEffect(kId + 1, 8), 0);

  // The bonus sum decodes percentages and passes over named effects.
  map.AddMonsterEffect(kId, 125, 5, 15, 2, nullptr);    // +25 %
  map.AddMonsterEffect(kId, -110, 5, 15, 2, "base_x");  // named: not counted
  map.AddMonsterEffect(kId, 40, 5, 15, 3, nullptr);     // another key
  // Of the three effects of kind 15 only the unnamed one with key 2 counts, and 125 is decoded to
  // 25.
  EXPECT_EQ(map.SumMonsterEffectBonus(kId, 15, 2), 25);
  // Percentages are stored with 100 added away from zero, so -130 means -30. Exactly -100 is not
  // such a value and stays as it is.
  EXPECT_EQ(SMonsterEffect::Decode(-130), -30);
  EXPECT_EQ(SMonsterEffect::Decode(-100), -100);

  map.AddMonsterEffect(kId, 4, 5, 26, 0, nullptr);
  map.AddMonsterEffect(kId, 6, 5, 26, 1, nullptr);
  // Poison is a sum, not a state: 4 + 6.
  EXPECT_EQ(map.GetMonsterPoison(kId), 10);
  map.RemoveMonsterEffectKind(kId, 26);
  EXPECT_EQ(map.GetMonsterPoison(kId), 0);
}

// A disease is told apart by its effect class, so a timed effect with the same name is neither
// found nor removed as one. A null type asks for any disease.
TEST(MonsterEffects, Diseases) {
  SDungeonMap map;
  SDiseaseType plague, cough;
  plague.name.SetName("base_plague");
  cough.name.SetName("base_cough");
  EXPECT_FALSE(map.MonsterHasDisease(kId, nullptr));
  map.AddMonsterEffect(kId, 1, 1, 26, 0, "base_plague");  // a timed effect of that name is no disease
  EXPECT_FALSE(map.MonsterHasDisease(kId, &plague));
  map.AddMonsterDisease(kId, plague);
  map.AddMonsterDisease(kId, plague);
  // The timed effect and one plague: adding the same disease twice leaves a single entry.
  EXPECT_EQ(map.FindMonsterEffects(kId)->effects.size(), 2u);
  EXPECT_TRUE(map.MonsterHasDisease(kId, &plague));
  EXPECT_FALSE(map.MonsterHasDisease(kId, &cough));
  EXPECT_TRUE(map.MonsterHasDisease(kId, nullptr)) << "any disease";
  // Diseases are not timed effects: removing a kind leaves them.
  map.RemoveMonsterEffectKind(kId, 0);
  EXPECT_TRUE(map.MonsterHasDisease(kId, &plague));
  map.RemoveMonsterDisease(kId, plague);
  EXPECT_FALSE(map.MonsterHasDisease(kId, nullptr));
  EXPECT_EQ(map.FindMonsterEffects(kId)->effects.size(), 1u);
}

TEST(MonsterEffects, PoisonLeavesOneHitPointAndMarksTheSprite) {
  struct Case {
    int16_t poison;
    int16_t hitPoints;
    int16_t expectHitPoints;
    int32_t expectSize;
  };
  // 12 poison would take a monster with 12 hit points to 0, but it stops at 1. The mark's size
  // follows the poison and not the hit points lost: the first two cases lose 11 and 28 remains in
  // the second, yet both give 54. Weak poison gives 50 and strong poison 100.
  const std::vector<Case> cases = {{12, 12, 1, 54}, {12, 40, 28, 54}, {5, 40, 35, 50}, {70, 90, 20, 100}};
  for (const Case& c : cases) {
    MapWithMonster m;
    m.monster().hitPoints = c.hitPoints;
    // Duration 0 means the effect has no end, so the tick applies the poison without counting it
    // down.
    m.map.AddMonsterEffect(kId, c.poison, 0, 26, 0, nullptr);
    m.map.TickMonsterEffects(kId, 1);
    EXPECT_EQ(m.monster().hitPoints, c.expectHitPoints) << c.poison << "/" << c.hitPoints;
    // 0x6A keeps 0x0A from its low five bits, and 0x80 is added for the action.
    EXPECT_EQ(m.monster().flags, 0x8A) << "low five bits kept, the hurt action set";
    EXPECT_EQ(m.monster().actionTimer, 1u);
    ASSERT_EQ(m.host.marks.size(), 1u);
    EXPECT_EQ(m.host.marks[0].slot, 9);
    EXPECT_EQ(m.host.marks[0].bits, 1 << 2) << "mark bit 2";
    EXPECT_EQ(m.host.marks[0].size, c.expectSize);
    EXPECT_EQ(m.host.marks[0].picture, "bres_poisonbleed");
  }
}

// Five turns at once: the effect with 2 left is removed, the one with 0 stays because 0 means
// endless, and the paralysis goes from 9 to 4. The disease is not counted down.
TEST(MonsterEffects, TheCountdownRemovesWhatRunsOut) {
  MapWithMonster m;
  m.map.AddMonsterEffect(kId, 3, 2, 8, 0, nullptr);   // runs out
  m.map.AddMonsterEffect(kId, 3, 0, 10, 0, nullptr);  // never runs out
  m.map.AddMonsterEffect(kId, 1, 9, 28, 0, nullptr);  // paralysis left with 4
  SDiseaseType plague;
  plague.name.SetName("base_plague");
  m.map.AddMonsterDisease(kId, plague);
  m.map.TickMonsterEffects(kId, 5);
  const auto& effects = m.map.FindMonsterEffects(kId)->effects;
  ASSERT_EQ(effects.size(), 3u);
  // Removal keeps the order of the rest, so the endless effect moves up to index 0.
  EXPECT_EQ(effects[0]->kind, 10);
  EXPECT_EQ(effects[1]->duration, 4u);
  EXPECT_EQ(effects[2]->effectClass, SMonsterEffect::kClassDisease);
  EXPECT_TRUE(m.host.marks.empty()) << "no poison, no mark";
  // The monster shows its paralysed picture until the paralysis runs out.
  SMonsterType wolf;
  wolf.category = 1;
  wolf.variantIndex = 3;
  wolf.paralysedVariantIndex = 5;
  m.monster().type = &wolf;
  // The recorder needs a display at slot 9 before the tick can change that monster's picture.
  m.host.displays.resize(10);
  m.host.displays[9].variant = 5;
  // One of the four remaining turns is left after this.
  m.map.TickMonsterEffects(kId, 3);
  EXPECT_EQ(m.host.displays[9].variant, 5) << "still paralysed";
  // The last turn ends the paralysis, and the same tick puts the type's normal variant, 3, back.
  m.map.TickMonsterEffects(kId, 1);
  EXPECT_EQ(m.map.SumMonsterEffect(kId, 28), 0);
  EXPECT_EQ(m.host.displays[9].variant, 3);
  m.map.TickMonsterEffects(kId + 1, 4);  // no list: nothing happens
}

// The text starts with a carriage return and each line ends with one, so neighbouring lines are
// separated by a single one.
TEST(MonsterEffects, InformationLines) {
  SDungeonMap empty;
  std::string text;
  empty.DescribeMonsterEffects(kId, text);
  EXPECT_EQ(text, "\rNo active effects\r");
  // Each kind names its own effect: strengths signed, percentages decoded, one turn singular.
  struct Case {
    int16_t strength;
    uint32_t duration;
    uint8_t kind;
    const char* line;
  };
  // The form depends on the kind. Bonuses show a signed strength, and percentage kinds decode it
  // first, so 125 reads +25%. Poison shows its strength as hit points and no turns; kinds 27, 28
  // and 39 show the turns and no strength; kind 53 shows neither, although it has 5 turns here.
  const std::vector<Case> cases = {
      {-4, 3, 5, "-4 Maximum health (3 turns)"},
      {6, 2, 8, "+6 Maximum health of the undead (2 turns)"},
      {9, 1, 10, "+9 Maximum mana (1 turn)"},
      {3, 4, 11, "+3 Armour (4 turns)"},
      {20, 5, 20, "+20 Carrying capacity (5 turns)"},
      {2, 5, 58, "+2 Workmanship (5 turns)"},
      {125, 4, 15, "+25% Poison resistance (4 turns)"},
      {-130, 4, 16, "-30% Paralysis resistance (4 turns)"},
      {110, 2, 18, "+10% Creature trait (2 turns)"},
      {140, 2, 22, "+40% Magic resistance (2 turns)"},
      {115, 2, 33, "+15% Disease resistance (2 turns)"},
      {150, 2, 36, "+50% Magic power (2 turns)"},
      {120, 1, 38, "+20% Melee damage (1 turn)"},
      {7, 0, 26, "Poisoned (7 hit points)"},
      {1, 3, 27, "Cursed (3 turns left)"},
      {1, 2, 28, "Paralysed (2 turns left)"},
      {1, 1, 39, "Spell shield (1 turn left)"},
      {1, 5, 53, "Drains experience"},
  };
  for (const Case& c : cases) {
    SDungeonMap map;
    map.AddMonsterEffect(kId, c.strength, c.duration, c.kind, 0, nullptr);
    text.clear();
    map.DescribeMonsterEffects(kId, text);
    EXPECT_EQ(text, "\r" + std::string(c.line) + "\r") << int(c.kind);
  }
  // Lines follow the list's order; a kind without a line adds nothing.
  SDungeonMap map;
  map.AddMonsterEffect(kId, 3, 1, 11, 0, nullptr);
  // Kind 99 has no line, and it must not leave an empty one between its neighbours.
  map.AddMonsterEffect(kId, 1, 3, 99, 0, nullptr);
  map.AddMonsterEffect(kId, 1, 2, 28, 0, nullptr);
  text.clear();
  map.DescribeMonsterEffects(kId, text);
  EXPECT_EQ(text, "\r+3 Armour (1 turn)\rParalysed (2 turns left)\r");
}

// Detaching hands the whole list to the caller and leaves the first map without one. The list
// carries its monster id, so attaching needs no id and the second map finds it under the same
// number.
TEST(MonsterEffects, ListsMoveBetweenMaps) {
  SDungeonMap from, to;
  from.AddMonsterEffect(kId, 3, 5, 8, 0, nullptr);
  std::unique_ptr<SMonsterEffectList> list = from.DetachMonsterEffects(kId);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(from.FindMonsterEffects(kId), nullptr);
  to.AttachMonsterEffects(std::move(list));
  EXPECT_EQ(to.SumMonsterEffect(kId, 8), 3);
  // Removes the list itself, not just its effects.
  to.DeleteMonsterEffects(kId);
  EXPECT_TRUE(to.effectLists.empty());
}

TEST(MonsterEffects, SaveFormsByHand) {
  // A list of monster 4 with one named effect: class 2, kind 26, "ab", strength -3, 300 turns, key 7.
  const Bytes v128 = {4, 0, 1, 0, 2, 26, 'a', 'b', 0, 0, 0xFD, 0xFF, 0x2C, 0x01, 0, 0, 7};
  // Saving must give the bytes above. The name ends at offset 8, so a pad puts the strength at
  // offset 10, where 0xFD, 0xFF is -3; the duration follows in four bytes, 0x2C + 0x01 * 256 =
  // 300.
  SMonsterEffectList list;
  list.monsterId = kId;
  auto effect = std::make_unique<SMonsterEffect>();
  effect->effectClass = 2;
  effect->kind = 26;
  effect->name = "ab";
  effect->strength = -3;
  effect->duration = 300;
  effect->key = 7;
  list.effects.push_back(std::move(effect));
  EXPECT_EQ(Written([&](SArchive& a) { list.Save(a); }), v128);

  struct Case {
    int version;
    Bytes bytes;
    uint32_t duration;
  };
  // 300 needs more than one byte, so the older form is tested with 200.
  const std::vector<Case> cases = {
      {128, v128, 300},
      // Before version 128 the duration is one byte and nothing is aligned for it.
      {127, {4, 0, 1, 0, 2, 26, 'a', 'b', 0, 0, 0xFD, 0xFF, 200, 7}, 200},
  };
  for (const Case& c : cases) {
    PdbRecord record = RecordOf(c.bytes, "Save record 3011");
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    SMonsterEffectList read;
    read.Load(archive, c.version);
    EXPECT_EQ(archive.Remaining(), 0u) << c.version;
    ASSERT_EQ(read.effects.size(), 1u);
    EXPECT_EQ(read.monsterId, kId);
    EXPECT_EQ(read.effects[0]->name, "ab");
    EXPECT_EQ(read.effects[0]->strength, -3);
    EXPECT_EQ(read.effects[0]->duration, c.duration);
    EXPECT_EQ(read.effects[0]->key, 7);
  }

  // A count past the record is refused, not allocated.
  PdbRecord record = RecordOf({4, 0, 0xFF, 0xFF, 2}, "Save record 3011");
  SArchive archive(nullptr);
  // Checking mode turns a bad count into a failed archive. The record claims 65535 effects with
  // one byte left, and the list must stay empty.
  archive.SetChecking(true);
  archive.AttachRecord(record);
  SMonsterEffectList read;
  read.Load(archive, 128);
  EXPECT_TRUE(archive.HasFailed());
  EXPECT_TRUE(read.effects.empty());
}

}  // namespace
