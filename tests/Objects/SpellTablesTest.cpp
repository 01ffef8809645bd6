// Spells and visual spell effects: their world chunks (hand-laid and through the writer on both
// sides of every gate), the mana cost, the damage against monsters and the small spell queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/SMediaObject.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "TablesGame.h"
#include "common/CreatureChunks.h"
#include "common/WorldRecordWriter.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace OrvaneTest {
namespace {

using OrvaneTools::WorldRecordWriter;

// Writes the chunk through the world writer at that version and reads it back.
template <class Table>
void ReadBack(const WorldRecordWriter::ChunkWriter& chunkWriter, Table& read, WorldChunk chunk, int version,
              uint32_t records) {
  WorldRecordWriter::Header header;
  header.version = static_cast<uint8_t>(version);
  header.worldId = "test";
  WorldRecordWriter writer(header);
  writer.SetChunk(chunk, chunkWriter);
  OpenedWorld world(writer.Database("OrvaneTest"));
  const uint32_t start = writer.ChunkStarts().at(chunk);
  uint32_t cursor = start;
  SArchive archive(nullptr);
  read.LoadFromWorld(world.file(), cursor, archive, version);
  EXPECT_EQ(cursor, start + records) << version;
}

TEST(SpellChunk, HandLaidRecordsReadEveryField) {
  const Bytes count = {3, 0, 1, 0};  // chunk tag, pad, one spell
  const Bytes spell = {
      4,   's', 0,  'S', 0,      // tag, name, display name
      0,   0,   0,  0,   0,      // description, aimed animation and variant, self animation and variant
      0,   'c', 0,  0,           // text7, cast sound, pad
      20,  0,   10, 0,   50, 0,  // value, base mana, mana per skill
      0,   0,                    // no effects
      1,   1,   7,  9,           // school, target kind, the two further bytes
      't', 0,                    // text9
  };
  SSpells spells;
  spells.Init(nullptr);
  EXPECT_EQ(ReadChunkFixture({count, spell},
                             [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                               spells.LoadFromWorld(file, cursor, archive, 133);
                             }),
            4002u);
  ASSERT_EQ(spells.records.Size(), 1);
  const SSpell& read = *spells.Find("s");
  EXPECT_STREQ(read.displayName, "S");
  EXPECT_EQ(read.description, nullptr);
  EXPECT_STREQ(read.castSound, "c");
  EXPECT_STREQ(read.text9, "t");
  EXPECT_EQ(read.value, 20);
  EXPECT_EQ(read.baseMana, 10);
  EXPECT_EQ(read.manaPerSkill, 50);
  EXPECT_EQ(read.school, 1);
  EXPECT_EQ(read.furtherBytes[1], 9);
  EXPECT_EQ(spells.keptRecords.Size(), 1) << "the count record is freed at once";
}

// A character files a spell it reads, learns or is asked about under its school, and play ends on any
// school but healing (1) to environment (6). The target kind: the caster, touch, a missile or a wave.
TEST(SpellChunk, SchoolsAndTargetKindsPastTheirTablesAreFatal) {
  struct Case {
    uint8_t school, target;
    int line;  // 0 where the spell is read
    std::string refusal;
  };
  const Case cases[] = {
      {0, 3, 96, "has school 0; schools go from 1 to 6"},
      {7, 3, 96, "has school 7; schools go from 1 to 6"},
      {8, 3, 96, "has school 8; schools go from 1 to 6"},
      {255, 3, 96, "has school 255; schools go from 1 to 6"},
      {1, 0, 97, "has the target kind 0; they go from 1 to 4"},
      {1, 5, 97, "has the target kind 5; they go from 1 to 4"},
      {1, 255, 97, "has the target kind 255; they go from 1 to 4"},
      {1, 4, 0, ""},
      {6, 1, 0, ""},
  };
  const Bytes count = {3, 0, 1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.school) + " " + std::to_string(c.target));
    const Bytes spell = {4, 's', 0, 0, 0, 0, 0, 0,        0,        0, 0, 0, 0,
                         0, 0,   0, 0, 0, 0, 0, c.school, c.target, 0, 0, 0};
    SSpells spells;
    spells.Init(nullptr);
    auto read = [&] {
      ReadChunkFixture({count, spell}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
        spells.LoadFromWorld(file, cursor, archive, 133);
      });
    };
    if (c.line == 0) {
      read();
      ASSERT_EQ(spells.records.Size(), 1);
      EXPECT_EQ(spells.records[0]->school, c.school);
      continue;
    }
    EXPECT_FATAL_DETAIL(read(), FatalHead("Objects/SSpells", c.line),
                        "Spell \"s\" in OrvaneTest record 4001 " + c.refusal);
  }
}

// A spell without a name: the save names a known spell by its name, and the empty one stands for none.
TEST(SpellChunk, ASpellWithAnEmptyNameIsFatal) {
  const Bytes count = {3, 0, 1, 0};
  // The tag, the empty name, seven empty texts, value and mana, no effects, school and target kind 1.
  const Bytes nameless = {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
  SSpells spells;
  spells.Init(nullptr);
  EXPECT_FATAL_DETAIL(ReadChunkFixture({count, nameless},
                                       [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
                                         spells.LoadFromWorld(file, cursor, archive, 133);
                                       }),
                      FatalHead("Objects/SSpells", 98),
                      "A spell in OrvaneTest record 4001 has an empty name");
  // The same spell named reads.
  Bytes named = nameless;
  named.insert(named.begin() + 1, 's');
  named.insert(named.begin() + 12, 0);  // the values' pad
  SSpells fine;
  fine.Init(nullptr);
  ReadChunkFixture({count, named}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    fine.LoadFromWorld(file, cursor, archive, 133);
  });
  ASSERT_NE(fine.Find("s"), nullptr);
  EXPECT_EQ(fine.Find("s")->school, 1);
}

TEST(SpellChunk, RoundTripsOnBothSidesOfEveryGate) {
  for (int version : {26, 27, 50, 51, 52, 133}) {
    SSpells written;
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName("base_fire");
    spell->displayName = "Fire";
    spell->aimedAnimation = "bres_fireball";
    spell->selfVariant = "v";
    spell->text7 = "seven";
    spell->castSound = "bsnd_cast";
    spell->text9 = "nine";
    spell->value = 40;
    spell->baseMana = 6;
    spell->manaPerSkill = 25;
    spell->school = 3;
    spell->targetKind = 2;
    spell->effects.entries.Add(Effect(25, 12, 4));
    written.records.Add(std::move(spell));
    SSpells read;
    read.Init(nullptr);
    ReadBack(OrvaneTools::SpellChunk(written), read, WorldChunk::kSpells, version, 2);
    ASSERT_EQ(read.records.Size(), 1) << version;
    const SSpell& back = *read.records[0];
    EXPECT_STREQ(back.aimedAnimation, "bres_fireball");
    EXPECT_STREQ(back.selfVariant, "v");
    EXPECT_STREQ(back.castSound, version >= 27 ? "bsnd_cast" : nullptr) << version;
    EXPECT_STREQ(back.text9, version >= 52 ? "nine" : nullptr) << version;
    EXPECT_EQ(back.manaPerSkill, 25);
    EXPECT_EQ(back.targetKind, 2);
    ASSERT_EQ(back.effects.Size(), 1);
    EXPECT_EQ(back.effects.First()->strength, 12);
  }
}

TEST(SpellEffectChunk, OldWorldsCarryOneMoreText) {
  const Bytes v108 = {
      '0', 0,   1,   0,          // chunk tag, pad, count
      '1', 'e', 0,   1,          // tag, name, the byte
      'x', 0,                    // the dropped text
      2,   0,   'a', 0, 'b', 0,  // two frame names
      0,   0,                    // no media variants
      0,   0,                    // the media-variant block: none
  };
  SSpellEffects effects;
  ReadChunkFixture({v108}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
    effects.LoadFromWorld(file, cursor, archive, 108);
  });
  ASSERT_NE(effects.Find("e"), nullptr);
  ASSERT_EQ(effects.Find("e")->imageNames.Size(), 2);
  EXPECT_STREQ(effects.Find("e")->imageNames.At(1), "b");

  for (int version : {25, 26, 108, 109, 133}) {
    SSpellEffects written;
    auto effect = std::make_unique<SSpellEffect>();
    effect->name.SetName("bres_bleed");
    effect->imageNames.Add("bres_bleed1");
    effect->imageNames.Add("bres_bleed2");
    effect->mediaVariants.Add("bres_bleedgreen");
    written.records.Add(std::move(effect));
    SSpellEffects read;
    ReadBack(WorldRecordWriter::TableChunk(written), read, WorldChunk::kSpellEffects, version, 1);
    ASSERT_EQ(read.records.Size(), 1) << version;
    EXPECT_EQ(read.records[0]->imageNames.Size(), 2);
    EXPECT_EQ(read.records[0]->mediaVariants.Size(), version >= 42 ? 2 : 1) << "the block repeats them";
  }
}

// A cast or a missile is shown from its effect's frames, from the second where the effect's byte is 2:
// an effect that lacks that frame is drawn as nothing, so the world's open refuses it.
TEST(SpellEffectChunk, AnEffectWithoutTheFramesPlayShowsIsFatal) {
  struct Case {
    uint8_t byte;
    int frames;
    const char* refusal;  // null where the effect is read
  };
  const Case cases[] = {
      {1, 0, "has no frame"},
      {2, 1, "starts on its second frame, but has one"},
      {1, 1, nullptr},
      {2, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.byte) + " " + std::to_string(c.frames));
    Bytes chunk = {'0', 0, 1, 0, '1', 'e', 0, c.byte, uint8_t(c.frames), 0};  // tag, name, byte, frames
    for (int i = 0; i < c.frames; ++i) chunk.insert(chunk.end(), {uint8_t('a' + i), 0});
    chunk.insert(chunk.end(), {0, 0, 0, 0});  // no media variants, the media-variant block: none
    SSpellEffects effects;
    auto read = [&] {
      ReadChunkFixture({chunk}, [&](PdbFile& file, uint32_t& cursor, SArchive& archive) {
        effects.LoadFromWorld(file, cursor, archive, 133);
      });
    };
    if (c.refusal == nullptr) {
      read();
      ASSERT_NE(effects.Find("e"), nullptr);
      EXPECT_EQ(effects.Find("e")->imageNames.Size(), c.frames);
      continue;
    }
    EXPECT_FATAL_DETAIL(read(), FatalHead("Objects/SSpellEffects", 186),
                        std::string("OrvaneTest record 4000: spell effect \"e\" ") + c.refusal);
  }
}

class SpellRules : public TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->player.race = 2;  // a living race: every skill and both spell kinds open
    for (const char* name : {"bres_bleed1", "bres_bleed2"}) {
      auto picture = std::make_unique<SMediaObject>();
      picture->SetName(name);
      game->mediaStore.AddImage(std::move(picture));
    }
    game->mediaStore.PublishTables();
  }

  // A monster of a type with that category, hit points, intelligence and magic resistance effect.
  SMonster& Target(uint8_t category, int16_t hitPoints, uint16_t intelligence = 0, int16_t resistance = 0) {
    auto type = std::make_unique<SMonsterType>();
    type->name.SetName("t");
    type->category = category;
    type->maxHitPoints = 1000;
    type->intelligence = intelligence;
    type->appearance = &look;
    if (resistance != 0) type->effects.entries.Add(Effect(22, resistance, 3));
    types.push_back(std::move(type));
    monster = SMonster();
    monster.type = types.back().get();
    monster.hitPoints = hitPoints;
    return monster;
  }

  SMonsterAppearance look;
  std::vector<std::unique_ptr<SMonsterType>> types;
  SMonster monster;
};

TEST_F(SpellRules, ManaCostFollowsTheSchoolsSkill) {
  SSpell& spell = AddSpell("base_heal", 1, 20);
  spell.baseMana = 10;
  spell.manaPerSkill = 50;
  game->player.skills[8] = 40;
  EXPECT_EQ(spell.GetManaCost(*game), 30);
  game->player.skills[8] = 0;
  EXPECT_EQ(spell.GetManaCost(*game), 10);
  spell.school = 7;  // staves: no governing skill
  game->player.skills[8] = 40;
  EXPECT_EQ(spell.GetManaCost(*game), 10);
  EXPECT_EQ(game->spells.GetCategorySkill(5), 12);
  EXPECT_STREQ(game->spells.GetCategoryName(9), "");
  EXPECT_STRNE(game->spells.GetCategoryName(8), "");
}

TEST_F(SpellRules, DamageDependsOnTheTargetsNature) {
  struct Case {
    uint8_t effectType;
    uint8_t category;
    int32_t expected;
  };
  // A heal of strength 20 against 15 hit points.
  const Case cases[] = {
      {3, 3, 20},  {4, 3, 14}, {5, 3, 14}, {3, 2, 0}, {5, 2, 0},    // against the undead only
      {6, 2, 20},  {7, 2, 14}, {8, 2, 14}, {6, 3, 0}, {25, 3, 20},  // against the living only; unconditional
      {24, 2, 20}, {24, 3, 0},                                      // key 2: creatures
  };
  for (const Case& c : cases) {
    SSpell spell;
    spell.effects.entries.Add(Effect(c.effectType, 20, 4, 2));
    EXPECT_EQ(spell.GetDamage(0, nullptr, &Target(c.category, 15)), c.expected)
        << int(c.effectType) << " " << int(c.category);
  }
  SSpell levelled;
  auto effect = Effect(25, 10, 4);
  effect->strengthPerLevel = 50;
  levelled.effects.entries.Add(std::move(effect));
  levelled.effects.entries.Add(Effect(3, 7, 4));
  EXPECT_EQ(levelled.GetDamage(4, nullptr, nullptr), 12) << "without a target only the unconditional count";

  SSpell named;
  named.effects.entries.Add(Effect(23, 9, 4, 0, "bres_wolf"));
  look.name.SetName("bres_wolf");
  EXPECT_EQ(named.GetDamage(0, nullptr, &Target(2, 15)), 9);
  look.name.SetName("bres_rat");
  EXPECT_EQ(named.GetDamage(0, nullptr, &Target(2, 15)), 0);
}

TEST_F(SpellRules, MagicResistanceCutsTheSum) {
  SSpell spell;
  spell.effects.entries.Add(Effect(25, 20, 4));
  // Own resistance effects are decoded as a whole (200 is 100, -201 is -101); intelligence counts too,
  // at least 1.
  EXPECT_EQ(spell.GetDamage(0, nullptr, &Target(2, 50, 0, 200)), 0);
  EXPECT_EQ(spell.GetDamage(0, nullptr, &Target(2, 50, 0, -201)), 40);
  EXPECT_EQ(spell.GetDamage(0, nullptr, &Target(2, 50, 50)), 10) << "intelligence counts";
  EXPECT_EQ(spell.GetDamage(0, nullptr, &Target(2, 50, 250)), 0) << "clamped at 100";
}

TEST_F(SpellRules, QueriesOverTheEffects) {
  SSpell& heal = AddSpell("base_heal", 1, 20, 4);
  EXPECT_FALSE(heal.ScalesWithLevel());
  heal.effects.entries.Add(Effect(3, 5, 4));
  EXPECT_TRUE(heal.ScalesWithLevel());
  EXPECT_FALSE(heal.IsRecharge());
  EXPECT_TRUE(AddSpell("base_recharge", 6, 20, 49).IsRecharge());
  for (uint8_t type : {23, 27, 30, 32, 40, 53}) {
    AddSpell("base_hostile", 3, 10, type);
    EXPECT_TRUE(game->spells.IsHostileSpell("base_hostile")) << int(type);
    game->spells.records.DeleteNamedItems();
  }
  for (uint8_t type : {22, 31, 33, 41, 52}) {
    AddSpell("base_friendly", 3, 10, type);
    EXPECT_FALSE(game->spells.IsHostileSpell("base_friendly")) << int(type);
    game->spells.records.DeleteNamedItems();
  }
  EXPECT_FALSE(game->spells.IsHostileSpell("base_unknown"));
}

TEST_F(SpellRules, EffectPicturesResolveAndAMissingOneIsFatal) {
  auto effect = std::make_unique<SSpellEffect>();
  effect->name.SetName("bres_bleed");
  effect->imageNames.Add("bres_bleed2");
  effect->imageNames.Add("bres_bleed1");
  game->spellEffects.records.Add(std::move(effect));
  game->spellEffects.SetGame(game.get());
  game->spellEffects.ResolveImageIndexes();
  EXPECT_EQ(game->spellEffects.records[0]->imageIndexes, (std::vector<uint32_t>{2, 1}));
  game->spellEffects.records[0]->imageNames.Add("bres_bleed3");
  EXPECT_FATAL_DETAIL(game->spellEffects.ResolveImageIndexes(), FatalHead("Objects/SSpellEffects", 185),
                      "Spell effect \"bres_bleed\" names the missing picture \"bres_bleed3\"");
}

}  // namespace
}  // namespace OrvaneTest
