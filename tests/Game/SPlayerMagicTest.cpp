/*
 * Calls the player object directly with blows, potions, spells, quests and illnesses and compares
 * its health, effects, messages and unlocked achievements with worked values. The PlayerMagic
 * fixture puts PlayerRequests in place of the real exploration state, so what the player asks of
 * the state ends up in vectors that the tests read back. MonsterStrike adds an attacker with fixed
 * damage. Tests about achievements call StartStats first and then read Unlocked, which empties the
 * log, so each reading covers just the time since the one before. Where chance decides, a test
 * repeats the attempt or foretells the draw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Random.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SAbility.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterType.h"
#include "Objects/SQuest.h"
#include "Objects/SSpell.h"
#include "Objects/TablesGame.h"
#include "Script/SScriptGlobal.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"

namespace {

using OrvaneTest::Effect;
using Strings = std::vector<std::string>;

// The exploration state with the player's requests written down.
class PlayerRequests : public SStateGame {
 public:
  void ShowPlayerDamage(int32_t amount, int32_t direction) override { damage.emplace_back(amount, direction); }
  void ShowEffectDamage(int32_t amount) override { effectDamage.push_back(amount); }
  void QueueSpellEvent(int32_t kind, int32_t power) override { spellEvents.emplace_back(kind, power); }
  // The answer is fixed at 0, so a test can judge only the radius and the flag that were asked
  // for.
  int32_t SetMonstersAggressive(int32_t radius, bool attract) override {
    calmed.emplace_back(radius, attract);
    return 0;
  }
  void ShowSpellEffect(const SSpell& spell, int32_t level) override { cast.emplace_back(spell.name.name, level); }
  int32_t RemoveActiveMonster(const SMonster&) override { return activeFacing; }
  bool FindMonsterAttack(int32_t, std::string& missSound) override {
    missSound = "bsnd_miss";
    return attackPending;
  }
  std::vector<std::pair<int32_t, int32_t>> damage;
  std::vector<int32_t> effectDamage;
  std::vector<std::pair<int32_t, int32_t>> spellEvents;
  std::vector<std::pair<int32_t, bool>> calmed;
  std::vector<std::pair<std::string, int32_t>> cast;
  // Returned by RemoveActiveMonster. Left at -1, a blow from direction 1 is reported as 3; set to
  // 2, a blow with direction -1 is reported as 2.
  int32_t activeFacing = -1;
  // Returned by FindMonsterAttack. While it is true a missed blow practises block; when false the
  // same miss leaves the practice count alone.
  bool attackPending = true;
};

// Starts each test with a living player of race 2 at 100 health and with attributes of 1, so the
// expected values are plain sums of what the test itself adds.
class PlayerMagic : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->races.Init(game.get());
    // Must be a PlayerRequests: state() casts to it without a check, so putting a plain SStateGame
    // here would make every recorded vector an invalid read.
    game->stateGame = std::make_unique<PlayerRequests>();
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    // Copies the four letters without a terminating zero, so the id is a fixed field of four
    // characters here and not a C string.
    std::memcpy(world.id, "base", 4);
    game->currentWorld = &world;
    p().Reset();
    // Attributes of 1 give no resistance from the attributes and no armour from dexterity.
    for (int attribute = 1; attribute <= SPlayer::kAttributeCount; ++attribute) p().attributes[attribute] = 1;
    p().health = 100;
    p().race = 2;
  }
  // The static instance and the game's world pointer refer to objects this fixture owns. Both are
  // cleared before the base class tears the game down, so nothing is left pointing at a destroyed
  // object.
  void TearDown() override {
    StatsAndAchievements::instance = nullptr;
    stats.reset();
    game->currentWorld = nullptr;
    TablesGame::TearDown();
  }

  SPlayer& p() { return game->player; }
  PlayerRequests& state() { return static_cast<PlayerRequests&>(*game->stateGame); }

  // Takes over the given effects and swaps them for those AddSpell set up. With an empty list the
  // spell keeps what AddSpell gave it, which is enough for tests that only learn or forget it.
  SSpell& Spell(const char* name, uint8_t school, std::vector<std::unique_ptr<SEnchantment>> list = {}) {
    SSpell& spell = AddSpell(name, school, 10);
    if (!list.empty()) {
      spell.effects.entries.DeleteAllAndFree();
      for (auto& effect : list) spell.effects.entries.Add(std::move(effect));
    }
    return spell;
  }
  // Registers a new item type for each call, although the name repeats. The player gets the item
  // through the type's address and not its name, so a later potion cannot pick up the effect of an
  // earlier one.
  SItemEntry& Potion(std::unique_ptr<SEnchantment> effect) {
    auto type = std::make_unique<SItemType>();
    type->name.SetName("base_potion");
    type->itemClass = 8;
    type->game = game.get();
    type->effects = std::make_unique<SEnchantmentList>();
    type->effects->entries.Add(std::move(effect));
    // Taken before the move: the game's list then owns the type, but the object stays at the same
    // address, so the reference holds.
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return *p().AddItems(&kept, 1);
  }
  // A braced list would have to copy its elements, which a unique_ptr forbids, so the one-element
  // vector is built by push_back.
  static std::vector<std::unique_ptr<SEnchantment>> One(std::unique_ptr<SEnchantment> effect) {
    std::vector<std::unique_ptr<SEnchantment>> list;
    list.push_back(std::move(effect));
    return list;
  }
  // Starting the statistics leaves calls of its own in the fake client's log. The closing Unlocked
  // throws them away, so that a test's first reading holds only what the test caused.
  void StartStats() {
    stats = std::make_unique<StatsAndAchievements>();
    StatsAndAchievements::instance = stats.get();
    steam.RunCallbacks();
    Unlocked();
  }
  // Returns the achievements set since the last reading, in order, and clears the log, including
  // calls of other kinds. Reading twice in a row therefore gives an empty second list. The prefix
  // with its blank is 15 characters long, which is why the name starts at 15.
  Strings Unlocked() {
    Strings names;
    for (const std::string& call : steam.calls)
      if (call.rfind("SetAchievement ", 0) == 0) names.push_back(call.substr(15));
    steam.calls.clear();
    return names;
  }
  // Reseeds the game's generator and a twin that foretells its draws.
  Random& Foretell(uint32_t seed) {
    // The twin runs ahead on its own copy of the sequence, so asking it for a number does not use
    // up the game's. The forecast holds only if the game draws next for the very thing being
    // tested and with the same bound.
    game->random->SeedWith(seed);
    twin.SeedWith(seed);
    return twin;
  }

  SDungeonWorld world;
  Random twin;
  OrvaneTest::FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
};

// ---- Monster strikes

class MonsterStrike : public PlayerMagic {
 protected:
  void SetUp() override {
    PlayerMagic::SetUp();
    // Equal bounds take the chance out of the damage, so a blow that meets no armour costs exactly
    // 10.
    type.minDamage = type.maxDamage = 10;
    type.maxHitPoints = 50;
    monster.type = &type;
    monster.id = 7;
    // Well below the maximum of 50, which leaves room to see the monster healed by a drain.
    monster.hitPoints = 20;
  }
  SMonsterType type;
  SMonster monster;
  SDungeonMap map;
};

TEST_F(MonsterStrike, AHitHurtsFromTheSideItCameFrom) {
  // The third argument is the direction and the last one tells a shot from a blow. With no armour
  // the two blows take 100 to 90 and then to 80.
  p().ReceiveMonsterAttack(map, monster, 1, false);
  EXPECT_EQ(p().health, 90);
  state().activeFacing = 2;
  p().ReceiveMonsterAttack(map, monster, -1, false);
  EXPECT_EQ(p().health, 80);
  EXPECT_EQ(state().damage, (std::vector<std::pair<int32_t, int32_t>>{{10, 3}, {10, 2}}));
}

TEST_F(MonsterStrike, RainAndNightWeakenShotsOutdoors) {
  state().rainStrength = 400;  // 20 %
  struct Case {
    bool outdoors;
    uint32_t minutes;
    int32_t expected;
  } cases[] = {{false, 60, 10}, {true, 12 * 60, 8}, {true, 60, 3}, {true, 23 * 60, 3}};
  // The indoor case runs at one in the morning, so its full 10 shows that neither rain nor
  // darkness counts inside. Outdoors at noon only the rain's fifth is lost, 10 to 8, while one in
  // the morning and eleven at night both end at 3.
  for (const Case& c : cases) {
    state().weatherShown = c.outdoors ? 1 : 0;
    state().gameMinutes = c.minutes;
    // Refilled for each case so that the loss can be read as 100 minus what is left.
    p().health = 100;
    p().ReceiveMonsterAttack(map, monster, 0, true);
    EXPECT_EQ(100 - p().health, c.expected) << c.outdoors << " " << c.minutes;
  }
  EXPECT_EQ(state().damage.back().second, 0) << "a shot keeps its direction";
}

TEST_F(MonsterStrike, AnAbsorbedBlowGrazesOrMissesAndTheMissPractisesBlock) {
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 50, 0, 11, 0, nullptr);  // armour 50
  int grazes = 0;
  int misses = 0;
  // Armour 50 against a damage of 10 leaves the outcome to chance, so the blow is repeated. Each
  // round must end in one of two ways: a graze of 1 to 4 without practice, or no loss and exactly
  // one more point in practice[1].
  for (int i = 0; i < 60; ++i) {
    p().health = 100;
    const uint16_t practised = p().practice[1];
    p().ReceiveMonsterAttack(map, monster, 0, false);
    const int hurt = 100 - p().health;
    ASSERT_LE(hurt, 4);
    if (hurt == 0) {
      ++misses;
      EXPECT_EQ(p().practice[1], practised + 1);
    } else {
      ++grazes;
      EXPECT_EQ(p().practice[1], practised);
    }
  }
  // The limits are loose on purpose of chance: of 60 rounds, anything from 11 grazes with 49
  // misses to 39 grazes with 21 misses passes.
  EXPECT_GT(grazes, 10);
  EXPECT_GT(misses, 20);
  // Now the state reports no attack for the monster. Twenty more blows may still graze or miss,
  // but the practice count must stand still.
  state().attackPending = false;
  const uint16_t practised = p().practice[1];
  for (int i = 0; i < 20; ++i) p().ReceiveMonsterAttack(map, monster, 0, false);
  EXPECT_EQ(p().practice[1], practised) << "no pending attack, no practice";
}

// Each special attack is given to the monster alone and its result depends on the damage of the
// blow. A paralysing blow of 30 gives 3 minutes, stored as 4; one of 4 gives 1, stored as 2; one
// of 7 gives none.
TEST_F(MonsterStrike, SpecialAttacksByTheDamageDealt) {
  auto disease = std::make_unique<SDiseaseType>();
  disease->name.SetName("base_plague");
  game->diseaseTypes.records.Add(std::move(disease));
  p().experience = 1000;
  struct Case {
    uint8_t type;
    uint16_t damage;
    int category;   // where the effect lands, 0 for none
    int32_t value;  // its value, or its stored minutes (one more than given)
  } cases[] = {
      {26, 4, SPlayer::kCategoryPoison, 1},   {26, 20, SPlayer::kCategoryPoison, 2},
      {27, 4, SPlayer::kCategoryCurse, 2},    {27, 12, SPlayer::kCategoryCurse, 3},
      {28, 4, SPlayer::kCategoryParalysis, 2}, {28, 7, 0, 0},  // no extra minute from 5 on
      {28, 30, SPlayer::kCategoryParalysis, 4},
  };
  for (const Case& c : cases) {
    type.minDamage = type.maxDamage = c.damage;
    type.effects.entries.DeleteAllAndFree();
    type.effects.entries.Add(Effect(c.type, 200, SEnchantment::kModeOnHit));  // always fires
    bool landed = false;
    // Resistance 0 still resists on a draw of 0: try a few times.
    for (int attempt = 0; attempt < 10 && !landed; ++attempt) {
      // Cleared before each attempt so that what is found afterwards comes from this blow and not
      // from an earlier case.
      p().ClearEffects();
      p().health = 100;
      p().ReceiveMonsterAttack(map, monster, 0, false);
      // Stays false for the case that expects nothing, so that one goes through all ten attempts
      // before the lists are checked.
      landed = c.category != 0 && !p().effects[c.category].empty();
    }
    if (c.category == 0) {
      for (const auto& list : p().effects) EXPECT_TRUE(list.empty()) << int(c.type) << " " << c.damage;
      continue;
    }
    ASSERT_TRUE(landed) << int(c.type) << " " << c.damage;
    const SPlayerEffect& effect = *p().effects[c.category][0];
    // Poison is judged by its strength, the curse and the paralysis by how long they last.
    EXPECT_EQ(c.type == 26 ? effect.value : int32_t(effect.minutes), c.value) << int(c.type) << " " << c.damage;
  }
  // A poisoning bites at once and shows as effect damage.
  EXPECT_FALSE(state().effectDamage.empty());

  // Draining heals the monster by what the player lost; mana and experience drain too.
  type.minDamage = type.maxDamage = 20;
  struct Drain {
    uint8_t type;
    const char* what;
  } drains[] = {{29, "health"}, {30, "mana"}, {32, "disease"}, {53, "experience"}};
  // A blow of 20 is followed by a drain of 10. For type 29 the player goes from 100 to 80 to 70
  // and the monster from 20 to 30; for type 30 mana goes from 40 to 30.
  for (const Drain& d : drains) {
    type.effects.entries.DeleteAllAndFree();
    type.effects.entries.Add(Effect(d.type, 200, SEnchantment::kModeOnHit, 0, "base_plague"));
    bool drained = false;
    for (int attempt = 0; attempt < 10 && !drained; ++attempt) {
      p().health = 100;
      p().mana = 40;
      monster.hitPoints = 20;
      // Experience is not refilled between attempts, so the loss is measured from the value just
      // before the blow: a hundredth, 1000 to 990.
      const uint32_t experience = p().experience;
      p().ReceiveMonsterAttack(map, monster, 0, false);
      // Health of 70 shows that the drain got through; only then is the monster's gain worth
      // judging.
      if (d.type == 29 && p().health == 70) drained = monster.hitPoints == 30;
      if (d.type == 30) drained = p().mana == 30;
      if (d.type == 32) drained = p().IsDiseased("base_plague");
      if (d.type == 53) drained = p().experience == experience - experience / 100;
    }
    EXPECT_TRUE(drained) << d.what;
  }
}

// ---- Potions

TEST_F(PlayerMagic, PotionsHealTheLivingAndHarmTheUndead) {
  // Types 3 and 6 mirror each other: 20 points heal race 2 and harm race 1 with the first, and the
  // reverse with the second. Types 4 and 7 leave the wrong race at 1. Type 5 takes 20 from 30 and
  // leaves 10, but from 5 it stops at 1 instead of killing, and type 8 does the same to the
  // living.
  struct Case {
    uint8_t type;
    int16_t strength;
    int16_t duration;
    int32_t race;
    uint16_t health;
    uint16_t expected;
  } cases[] = {
      {3, 20, 0, 2, 50, 70},  {3, 20, 0, 1, 50, 30},  {6, 20, 0, 1, 50, 70}, {6, 20, 0, 2, 50, 30},
      {4, 0, 0, 1, 50, 1},    {7, 0, 0, 2, 50, 1},    {5, 20, 10, 1, 5, 1},  {5, 20, 10, 1, 30, 10},
      {8, 20, 10, 2, 5, 1},
  };
  p().attributes[3] = 25;  // maximum health 100
  for (const Case& c : cases) {
    p().race = c.race;
    p().health = c.health;
    auto effect = Effect(c.type, c.strength, SEnchantment::kModeOnUse);
    effect->duration = c.duration;
    p().UseItemEffects(Potion(std::move(effect)));
    EXPECT_EQ(p().health, c.expected) << int(c.type) << " race " << c.race;
  }
}

// Shows two rules side by side. A fortifying effect with strength but no duration is dropped,
// while poison with that same default duration still takes hold.
TEST_F(PlayerMagic, PotionEffectsNeedStrengthAndDurationAndPoisonIsNotRolled) {
  auto fortify = Effect(2, 5, SEnchantment::kModeOnUse, 1);
  p().UseItemEffects(Potion(std::move(fortify)));
  EXPECT_TRUE(p().effects[SPlayer::kCategoryAttribute].empty()) << "duration 0 adds nothing";
  fortify = Effect(2, 5, SEnchantment::kModeOnUse, 1);
  fortify->duration = 30;
  p().UseItemEffects(Potion(std::move(fortify)));
  // The attribute of 1 plus the potion's 5.
  EXPECT_EQ(p().GetAttributeValue(1), 6);

  p().attributes[3] = 60;  // poison resistance 30
  int32_t part = 0;
  bool changed = false;
  // Checked first because the 7 below rests on it: 30 percent of a poison of 10 is resisted.
  ASSERT_EQ(p().GetPoisonResistance(part, changed), 30);
  // Repeated because a rolled resistance would sooner or later let the full 10 through or stop it
  // altogether. The same 7 each time, taken at once from 100 to 93, shows a plain reduction.
  for (int i = 0; i < 5; ++i) {
    p().ClearEffects();
    p().health = 100;
    p().UseItemEffects(Potion(Effect(26, 10, SEnchantment::kModeOnUse)));
    ASSERT_EQ(p().GetPoisonDamage(), 7);
    EXPECT_EQ(p().health, 93);
  }
}

// ---- Spells reaching the player

TEST_F(PlayerMagic, ResistanceScalesHostileSpellsAndTheWardStopsAllButDispel) {
  p().attributes[4] = 50;  // magic resistance 25
  auto hurt = Effect(25, 10, SEnchantment::kModeOnce);
  // Counts in hundredths per level: at level 20 it adds 10 to the base 10. A quarter of those 20
  // is resisted, which leaves the 15 expected below.
  hurt->strengthPerLevel = 50;
  const SSpell& fireball = Spell("base_spellfireball", 3, One(std::move(hurt)));
  p().ReceiveSpell(fireball, 20, false, 2, false);
  EXPECT_EQ(p().health, 85);
  EXPECT_EQ(state().damage.back(), std::make_pair(15, 2));
  // The last argument marks the player as caught by the splash and not hit directly.
  p().ReceiveSpell(fireball, 20, false, 2, true);
  EXPECT_EQ(p().health, 85) << "range 0 does not splash";

  // A ward for 10 minutes. The fireball that cost 15 a moment ago now costs nothing.
  p().AddEffect(SPlayer::kSourceSpell, nullptr, 0, 10, 39, 0, nullptr);
  p().ReceiveSpell(fireball, 20, false, 2, false);
  EXPECT_EQ(p().health, 85) << "warded";
  const SSpell& dispel = Spell("base_spelldispel", 2, One(Effect(19, 0, SEnchantment::kModeOnce)));
  // Dispelling gets past the ward and removes it, so the next fireball hurts again, 85 to 70.
  p().ReceiveSpell(dispel, 1, false, -1, false);
  EXPECT_TRUE(p().effects[17].empty());
  p().ReceiveSpell(fireball, 20, false, 2, false);
  EXPECT_EQ(p().health, 70);
}

// A percentage is stored with 100 added, so 30 is kept as 130 and read back as 30. Code that reads
// the stored value directly must take the 100 off.
TEST_F(PlayerMagic, PercentEffectsAreEncodedAndZeroAddsNothing) {
  // Builds a new effect for each spell, since the spell takes ownership of the one it is given.
  auto resist = [](int16_t strength) {
    auto effect = Effect(15, strength, SEnchantment::kModeOnce);
    effect->duration = 10;
    return effect;
  };
  p().ReceiveSpell(Spell("base_spellnone", 2, One(resist(0))), 1, true, -1, false);
  EXPECT_TRUE(p().effects[SPlayer::kCategoryPoisonResistance].empty());
  p().ReceiveSpell(Spell("base_spellresist", 2, One(resist(30))), 1, true, -1, false);
  ASSERT_EQ(p().effects[SPlayer::kCategoryPoisonResistance].size(), 1u);
  EXPECT_EQ(p().effects[SPlayer::kCategoryPoisonResistance][0]->value, 130);
  int32_t part = 0;
  bool changed = false;
  EXPECT_EQ(p().GetPoisonResistance(part, changed), 30);
}

TEST_F(PlayerMagic, TheCrushingStepFinishesTheWeak) {
  const SSpell& crush = Spell("base_spellcrush", 3, One(Effect(40, 0, SEnchantment::kModeOnce)));
  p().attributes[3] = 25;
  const int32_t maximum = p().GetMaxHealth();
  // Without this, the divisions below would round and the player would not stand at exactly 20 and
  // 30 percent.
  ASSERT_EQ(maximum % 10, 0);
  bool finished = false;
  bool spared = false;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    p().health = uint16_t(maximum / 5);  // 20 %
    // Seeding has to come right before the spell: the game's first draw after it is the one
    // foretold here. Above 60 the player dies, otherwise the spell does nothing.
    const bool expected = Foretell(seed).Next(100) > 60;
    // Emptied for each seed so that a finishing blow can be compared as the single entry, with the
    // whole remaining health as its amount.
    state().damage.clear();
    p().ReceiveSpell(crush, 1, true, 3, false);
    EXPECT_EQ(p().health == 0, expected) << seed;
    if (expected) {
      EXPECT_EQ(state().damage, (std::vector<std::pair<int32_t, int32_t>>{{maximum / 5, 3}}));
    }
    (expected ? finished : spared) = true;
  }
  // Both outcomes must turn up among the 39 seeds, or one half of the rule would have gone
  // untested.
  EXPECT_TRUE(finished && spared);
  for (uint32_t seed = 1; seed < 40; ++seed) {
    p().health = uint16_t(maximum * 3 / 10);
    Foretell(seed);
    p().ReceiveSpell(crush, 1, true, 3, false);
    ASSERT_EQ(p().health, maximum * 3 / 10) << "never at 30 %";
  }
}

// The six effects end as one calming request of radius 3 and five events, 14 to 18 in the order of
// the effects. Only the last event carries the level of 30 as its power.
TEST_F(PlayerMagic, SpellsAskTheStateForEventsCalmAndCasting) {
  std::vector<std::unique_ptr<SEnchantment>> list;
  for (uint8_t type : {41, 46, 47, 48, 49, 50}) list.push_back(Effect(type, 0, SEnchantment::kModeOnce));
  p().ReceiveSpell(Spell("base_spellmany", 6, std::move(list)), 30, true, -1, false);
  EXPECT_EQ(state().calmed, (std::vector<std::pair<int32_t, bool>>{{3, false}}));
  EXPECT_EQ(state().spellEvents,
            (std::vector<std::pair<int32_t, int32_t>>{{14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 30}}));
  // The player has not learnt this spell, so casting does not ask for that. A name with no spell
  // behind it is passed over and leaves no entry.
  p().CastSpell("base_spellmany", 12);
  p().CastSpell("base_spellunknown", 12);
  EXPECT_EQ(state().cast, (std::vector<std::pair<std::string, int32_t>>{{"base_spellmany", 12}}));
}

// ---- Spells known, the journal, abilities and diseases

TEST_F(PlayerMagic, SpellsFollowTheRaceRule) {
  // School 5 is closed to race 2 and open to the undead. Refusal and forgetting both set a
  // message, whereas learning a known spell again changes neither the message nor the list of its
  // school.
  Spell("base_spelldark", 5);
  p().AddSpell("base_spelldark", true);
  EXPECT_FALSE(p().KnowsSpell("base_spelldark"));
  EXPECT_EQ(p().message, "You cannot learn the spell \"base_spelldark\".");
  p().race = SPlayer::kUndeadRace;
  p().AddSpell("base_spelldark", true);
  EXPECT_TRUE(p().KnowsSpell("base_spelldark"));
  p().message.clear();
  p().AddSpell("base_spelldark", true);
  EXPECT_EQ(p().message, "") << "known already";
  EXPECT_EQ(p().spellsBySchool[5].size(), 1u);
  p().RemoveSpell("base_spelldark");
  EXPECT_FALSE(p().KnowsSpell("base_spelldark"));
  EXPECT_EQ(p().message, "You forgot the spell \"base_spelldark\".");

  // Creating a spell of school 7 is accepted; the fatal error comes only when the player tries to
  // learn it.
  Spell("base_spellbroken", 7);
  EXPECT_FATAL(p().AddSpell("base_spellbroken", true), OrvaneTest::FatalHead("Game/SPlayer", 1291));
}

// The sets go by name and not by number. With the stray spell and eight of the nine names the
// player already knows nine spells of school 5, yet the set is incomplete until the ninth name.
TEST_F(PlayerMagic, TheSpellSetsNeedEveryName) {
  StartStats();
  const char* dark[] = {"base_spellinfestation", "base_spelldrainhealth", "base_spelldraintouch",
                        "base_spellmassdrainhealth", "base_spelldamageliving", "base_spellunholyword",
                        "base_spellunholypray", "base_spellplague", "base_spellundeadcurse"};
  p().race = SPlayer::kUndeadRace;
  for (const char* name : dark) Spell(name, 5);
  Spell("base_spellother", 5);
  p().AddSpell("base_spellother", false);
  for (int i = 0; i < 8; ++i) p().AddSpell(dark[i], false);
  EXPECT_FALSE(p().KnowsAllNecromancySpells());
  EXPECT_EQ(Unlocked(), Strings{});
  p().AddSpell(dark[8], false);
  EXPECT_TRUE(p().KnowsAllNecromancySpells());
  EXPECT_EQ(Unlocked(), Strings{"Warlock"});

  const char* attack[] = {"base_spellpoisontouch", "base_spellpoisoncloud", "base_spellburninghand",
                          "base_spellharmundead", "base_spellsmitefoe", "base_spellmagicmissile",
                          "base_spelllightningstorm", "base_spellfireball", "base_spellthieftouch",
                          "base_spelllightningbolt"};
  for (const char* name : attack) Spell(name, 3);
  // One name short again. The reading at the end would also show an achievement given too early or
  // twice.
  for (int i = 0; i < 9; ++i) p().AddSpell(attack[i], false);
  EXPECT_FALSE(p().KnowsAllAttackSpells());
  p().AddSpell(attack[9], false);
  EXPECT_TRUE(p().KnowsAllAttackSpells());
  EXPECT_EQ(Unlocked(), Strings{"BattleMage"});
}

TEST_F(PlayerMagic, SolvedQuestsCountOnceAndFailuresNever) {
  std::vector<std::string> keys;
  for (int i = 0; i < 10; ++i) keys.push_back("base_quest" + std::to_string(i));
  keys.push_back("base_nobleman");
  keys.push_back("base_chore");
  // Held by pointer so that the characters behind c_str() stay where they are when the vector
  // grows; a short string stored directly would move with it.
  std::vector<std::unique_ptr<std::string>> titles;
  for (const std::string& key : keys) {
    auto quest = std::make_unique<SQuest>();
    quest->name.SetName(key.c_str());
    // A title that begins with "Task:" changes the wording when the quest ends, to "Task failed".
    // Removing it still says "Quest removed".
    titles.push_back(std::make_unique<std::string>(key == "base_chore" ? "Task: sweep" : "The " + key));
    quest->title = titles.back()->c_str();
    game->quests.records.Add(std::move(quest));
  }
  StartStats();
  for (const std::string& key : keys) p().AddQuest(key.c_str());
  p().AddQuest("base_unknown");
  EXPECT_EQ(p().quests.size(), keys.size());
  EXPECT_FALSE(p().HasQuest("base_unknown"));

  for (int i = 0; i < 9; ++i) p().EndQuest(keys[size_t(i)].c_str(), false);
  EXPECT_EQ(Unlocked(), Strings{}) << "failing never counts";
  EXPECT_TRUE(p().IsQuestFailed("base_quest0"));
  // A failed quest can still be solved, and then it counts. After these nine and the repeated one
  // the count stands at nine, one short of the achievement.
  for (int i = 0; i < 9; ++i) p().EndQuest(keys[size_t(i)].c_str(), true);
  p().EndQuest("base_quest0", true);  // again: no second count
  EXPECT_EQ(Unlocked(), Strings{});
  EXPECT_TRUE(p().IsQuestSolved("base_quest0"));
  EXPECT_EQ(p().message, "Quest solved: The base_quest0");
  // The tenth solved quest, so the achievement for the number arrives together with the one for
  // this quest.
  p().EndQuest("base_nobleman", true);
  EXPECT_EQ(Unlocked(), (Strings{"BeginningAdventurer", "DetectiveOfVastares"}));
  p().EndQuest("base_chore", false);
  EXPECT_EQ(p().message, "Task failed: Task: sweep");

  p().RemoveQuest("base_chore");
  EXPECT_FALSE(p().HasQuest("base_chore"));
  EXPECT_EQ(p().message, "Quest removed: Task: sweep");
}

// Solving the quest is not enough: both globals must hold something other than zero. One is a
// number and the other a text, and "0" counts as unused while "2" counts as used.
TEST_F(PlayerMagic, TheIdolQuestCountsOnlyWithBothIdolsUsed) {
  for (const char* key : {"isle_findidol", "isle_findidol2"}) {
    auto quest = std::make_unique<SQuest>();
    quest->name.SetName(key);
    game->quests.records.Add(std::move(quest));
    p().AddQuest(key);
  }
  SScriptGlobal* globals[2] = {};
  const char* names[2] = {"isle_fireidol_used", "isle_iceidol_used"};
  for (int i = 0; i < 2; ++i) {
    auto global = std::make_unique<SScriptGlobal>();
    global->name.SetName(names[i]);
    globals[i] = global.get();
    game->scriptGlobals.records.Add(std::move(global));
  }
  globals[0]->value.SetInt(1);
  globals[1]->value.SetText("0");
  StartStats();
  p().EndQuest("isle_findidol", true);
  EXPECT_EQ(Unlocked(), Strings{}) << "the ice idol is not used";
  globals[1]->value.SetText("2");
  // Solving a solved quest again does nothing, so it is failed first to make the second solving
  // count.
  p().EndQuest("isle_findidol", false);
  p().EndQuest("isle_findidol", true);
  EXPECT_EQ(Unlocked(), Strings{"Idolater"});
  EXPECT_TRUE(globals[1]->value.IsText()) << "reading a global leaves its kind alone";
}

// The effects of a disease or an ability last exactly as long as the player has it. Curing brings
// the illness damage from 3 back to 0, and losing the ability brings the attribute from 5 back to
// 1.
TEST_F(PlayerMagic, DiseasesAndAbilitiesRebuildTheirEffects) {
  auto fever = std::make_unique<SDiseaseType>();
  fever->name.SetName("base_fever");
  fever->displayName = "Fever";
  fever->effects.entries.Add(Effect(25, -3, SEnchantment::kModeWorn));
  fever->effects.entries.Add(Effect(1, -5, SEnchantment::kModeWorn, 7));
  game->diseaseTypes.records.Add(std::move(fever));
  auto strong = std::make_unique<SAbility>();
  strong->name.SetName("base_strong");
  strong->effects.entries.Add(Effect(2, 4, SEnchantment::kModeWorn, 1));
  game->abilities.records.Add(std::move(strong));

  // An empty name asks whether there is any disease at all, as the later check on the infected
  // player shows.
  EXPECT_FALSE(p().IsDiseased(""));
  EXPECT_FALSE(p().IsDiseased(nullptr));
  p().message.clear();
  p().CureDisease("base_fever");
  EXPECT_EQ(p().message, "") << "nothing to cure";
  p().InfectDisease("base_fever");
  // A second infection with the same disease adds no second entry.
  p().InfectDisease("base_fever");
  EXPECT_EQ(p().diseases.size(), 1u);
  EXPECT_TRUE(p().IsDiseased(""));
  EXPECT_TRUE(p().IsSeriouslyIll());
  EXPECT_EQ(p().GetIllnessDamage(), 3);
  std::string shown;
  p().GetDiseaseName(shown);
  EXPECT_EQ(shown, "Fever");
  p().CureDisease("base_fever");
  EXPECT_EQ(p().message, "You are cured of \"Fever\".");
  EXPECT_FALSE(p().IsDiseased("base_fever"));
  EXPECT_EQ(p().GetIllnessDamage(), 0);

  p().AddAbility("base_strong", false);
  EXPECT_EQ(p().GetAttributeValue(1), 5);
  p().RemoveAbility("base_strong");
  EXPECT_EQ(p().GetAttributeValue(1), 1);

  // The result is the item's place in the list of things read, so reading the first book again
  // gives 0 and adds nothing.
  EXPECT_EQ(p().AddReadItem("base_book_a"), 0);
  EXPECT_EQ(p().AddReadItem("base_book_b"), 1);
  EXPECT_EQ(p().AddReadItem("base_book_a"), 0);
}

}  // namespace
