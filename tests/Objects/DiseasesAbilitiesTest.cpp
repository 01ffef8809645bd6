/*
 * Checks the disease and ability tables in two ways. The chunk tests feed hand-laid bytes to
 * LoadFromWorld through ReadChunkFixture, compare the fields read, then serialize the table and
 * expect the same bytes back. The CarriedEffects tests build a disease or an ability in memory,
 * apply it to the player of a fixture game, and look at which effect categories and spell schools
 * were filled. An effect's type and its category in the player are different numbers, so type 25
 * is looked up under category 24.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Objects/SAbilities.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::Effect;
using OrvaneTest::ReadChunkFixture;

// Chunk 12 with one disease: "base_fever", "Fever", cost factor 2, [second byte 7,] two effects: a
// damage of -2 used once, and resist poison +30 % while it lasts.
Bytes FeverChunk(int version) {
  // Numbers of two bytes are stored low byte first, so 0xFE, 0xFF is -2. Both versions give the
  // same length; only the byte after the cost factor differs.
  return {12,   0,
          1,    0,  // chunk tag, count 1
          13,   'b',
          'a',  's',
          'e',  '_',
          'f',  'e',
          'v',  'e',
          'r',  0,  // tag, name
          'F',  'e',
          'v',  'e',
          'r',  0,                                // display name
          2,    uint8_t(version >= 121 ? 7 : 0),  // cost factor, second byte or pad
          2,    0,                                // two effects
          5,    0,
          0xFE, 0xFF,
          0,    0,
          0,    0,
          0,    0,
          0,    4,
          25,   0,  // damage -2, mode 4
          5,    0,
          130,  0,
          0,    0,
          0,    0,
          0,    0,
          0,    3,
          15,   0};  // resist poison 130, mode 3
}

// Below version 121 the byte is padding and the field falls back to 1, though the chunk holds 0
// there. The write must therefore put 0 back, not the field's value, or the comparison at version
// 120 fails.
TEST(DiseaseChunk, SecondByteFromVersion121) {
  for (int version : {120, 121}) {
    SDiseaseTypes table;
    // The fixture's record is number 4000, so the cursor stands at 4001 once that one record is
    // consumed.
    const uint32_t cursor = ReadChunkFixture(
        {FeverChunk(version)},
        [&](PdbFile& db, uint32_t& c, SArchive& a) { table.LoadFromWorld(db, c, a, version); });
    EXPECT_EQ(cursor, 4001u);
    ASSERT_EQ(table.records.Size(), 1);
    const SDiseaseType* fever = table.Find("base_fever");
    ASSERT_NE(fever, nullptr);
    EXPECT_STREQ(fever->displayName, "Fever");
    EXPECT_EQ(fever->costFactor, 2);
    EXPECT_EQ(fever->secondByte, version >= 121 ? 7 : 1) << version;
    ASSERT_EQ(fever->effects.Size(), 2);
    EXPECT_EQ(fever->effects.entries[0]->strength, -2);
    EXPECT_EQ(fever->effects.entries[0]->type, 25);
    EXPECT_EQ(fever->effects.entries[1]->strength, 130);
    EXPECT_EQ(table.keptRecords.Size(), 1);
    EXPECT_EQ(OrvaneTest::Written([&](SArchive& a) { table.SerializeChunk(a, version); }),
              FeverChunk(version));
  }
}

TEST(DiseaseChunk, WrongTagsAreFatal) {
  // Byte 0 is the chunk's tag. Byte 4 is the tag of the first disease, after the tag word and the
  // count word.
  Bytes wrongChunk = FeverChunk(121);
  wrongChunk[0] = 10;
  Bytes wrongRecord = FeverChunk(121);
  wrongRecord[4] = 11;
  struct Case {
    // A reference, so the two byte arrays must outlive the loop over the cases.
    const Bytes& bytes;
    const char* detail;
  };
  for (const Case& c : {Case{wrongChunk, "OrvaneTest record 4000: expected tag 0x0C, found 0x0A"},
                        Case{wrongRecord, "OrvaneTest record 4000: expected tag 0x0D, found 0x0B"}}) {
    SDiseaseTypes table;
    EXPECT_FATAL_DETAIL(
        ReadChunkFixture({c.bytes}, [&](PdbFile& db, uint32_t& cursor,
                                        SArchive& a) { table.LoadFromWorld(db, cursor, a, 121); }),
        OrvaneTest::FatalHead("Core/SArchive", 140), c.detail);
  }
}

// Chunk 10 with one ability teaching "base_spellheal" and fortifying skill 7 by 5.
const Bytes kAbilityChunk = {
    10, 0,   1,   0,                                                              // chunk tag, count 1
    11, 'b', 'a', 's', 'e', '_', 'a', 'b', 0,   'A', 'b', 0,                      // tag, name, display name
    2,  0,                                                                        // two effects
    5,  'b', 'a', 's', 'e', '_', 's', 'p', 'e', 'l', 'l', 'h', 'e', 'a', 'l', 0,  // spell effect
    1,  0,   0,   0,   0,   0,   0,   0,   0,   2,   31,  0,                      //   1, mode 2, type 31
    5,  0,   5,   0,   0,   0,   0,   0,   0,   0,   7,   3,   1,   0};           // fortify skill 7 by 5

TEST(AbilityChunk, ReadsItsRecordsAndWritesThemBack) {
  SAbilities table;
  ReadChunkFixture({kAbilityChunk},
                   [&](PdbFile& db, uint32_t& c, SArchive& a) { table.LoadFromWorld(db, c, a, 133); });
  const SAbility* ability = table.Find("base_ab");
  ASSERT_NE(ability, nullptr);
  EXPECT_STREQ(ability->displayName, "Ab");
  ASSERT_EQ(ability->effects.Size(), 2);
  EXPECT_STREQ(ability->effects.entries[0]->name, "base_spellheal");
  // For type 1 the key byte selects the skill, so the 7 must arrive here and not in the strength.
  EXPECT_EQ(ability->effects.entries[1]->key, 7);
  EXPECT_EQ(OrvaneTest::Written([&](SArchive& a) { table.SerializeChunk(a, 133); }), kAbilityChunk);
}

class CarriedEffects : public OrvaneTest::TablesGame {};

// Type 25 lands in category 24 and type 15 in category 7. Each entry keeps a pointer to the
// disease as its source, so both are compared with the address of fever.
TEST_F(CarriedEffects, ADiseaseGivesEveryEffectWithItsKind) {
  SDiseaseType fever;
  fever.effects.entries.Add(Effect(25, -2, SEnchantment::kModeOnce));
  fever.effects.entries.Add(Effect(15, 130, SEnchantment::kModeWorn));
  fever.effects.entries[1]->duration = 40;  // a disease's effects last while it does
  fever.ApplyToPlayer(game->player);
  const SPlayer& player = game->player;
  ASSERT_EQ(player.effects[24].size(), 1u);
  ASSERT_EQ(player.effects[7].size(), 1u);
  for (const auto* effect : {player.effects[24][0].get(), player.effects[7][0].get()}) {
    EXPECT_EQ(effect->sourceKind, SPlayer::kSourceDisease);
    EXPECT_EQ(effect->source, &fever);
    EXPECT_EQ(effect->minutes, 0u);
  }
  EXPECT_EQ(player.effects[24][0]->value, -2);
  EXPECT_EQ(player.effects[7][0]->value, 130);
  // The disease is applied a second time with the same source pointer, which must leave one entry
  // and not add another.
  fever.ApplyToPlayer(game->player);
  EXPECT_EQ(player.effects[24].size(), 1u) << "the same source gives one effect per kind";
}

// Four effects cover four outcomes: a spell learned, a skill raised, an unknown spell name passed
// over without a failure, and a dark spell refused because of the player's race.
TEST_F(CarriedEffects, AnAbilityTeachesItsSpellSilentlyAndGivesTheRest) {
  AddSpell("base_spellheal", 1, 20);
  AddSpell("base_spelldark", 5, 20);
  game->player.race = 2;  // a living race
  SAbility ability;
  ability.effects.entries.Add(Effect(31, 1, SEnchantment::kModeOnUse, 0, "base_spellheal"));
  ability.effects.entries.Add(Effect(1, 5, SEnchantment::kModeWorn, 7));
  ability.effects.entries.Add(Effect(31, 1, SEnchantment::kModeOnUse, 0, "base_spellmissing"));
  ability.effects.entries.Add(Effect(31, 1, SEnchantment::kModeOnUse, 0, "base_spelldark"));
  ability.ApplyToPlayer(game->player);
  const SPlayer& player = game->player;
  ASSERT_EQ(player.spellsBySchool[1].size(), 1u);
  EXPECT_STREQ(player.spellsBySchool[1][0]->name.name, "base_spellheal");
  EXPECT_TRUE(player.spellsBySchool[5].empty()) << "the living cannot learn darkness";
  // Taught spells leave no entry in the categories checked here, so the skill bonus is the single
  // one expected.
  for (int category = 1; category < SPlayer::kEffectCategories; ++category)
    EXPECT_EQ(player.effects[category].size(), category == SPlayer::kCategorySkill ? 1u : 0u) << category;
  const SPlayerEffect& skill = *player.effects[SPlayer::kCategorySkill][0];
  EXPECT_EQ(skill.sourceKind, SPlayer::kSourceAbility);
  EXPECT_EQ(skill.source, &ability);
  EXPECT_EQ(skill.parameter, 7);
  EXPECT_EQ(skill.value, 5);
  EXPECT_EQ(player.GetSkillValue(7), 5);

  // After the change of race the same ability gets its dark spell through, while the healing spell
  // must not be listed twice.
  game->player.race = SPlayer::kUndeadRace;
  ability.ApplyToPlayer(game->player);
  EXPECT_EQ(player.spellsBySchool[1].size(), 1u) << "known spells stay, once";
  EXPECT_EQ(player.spellsBySchool[5].size(), 1u);
}

}  // namespace
