// The rules of a monster's type: its values and resistances, the damage roll, the attack cycle, the
// spell choice, the reactions to the player's hits and spells, spells on it, its death and the
// script functions on it. Random draws come from a seeded generator; where a rule turns on a draw,
// the test draws the same number from a twin generator first.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Core/View/ViewMonster.h"
#include "Game/SDungeonMap.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Game/SMonsterEffect.h"
#include "Game/SMonsterEffectList.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/SLootSpec.h"
#include "Objects/SMonsterAppearance.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSound.h"
#include "Objects/TablesGame.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "Script/SScriptValue.h"
#include "Steam/StatsAndAchievements.h"
#include "hss/hssChannel.h"
#include "hss/hssDevice.h"
#include "hss/hssSpeaker.h"
#include "support/ExplorationRecorder.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"
#include "support/TestSounds.h"

namespace {

using OrvaneTest::Effect;
using Strings = std::vector<std::string>;

// The id under which the map keeps this monster's timed effects and the recorder its active
// record, so helpers and tests have to use the same number.
constexpr uint8_t kMonsterId = 7;

// Sets up one creature type and one living monster of it on a map whose exploration side is a
// recorder. The rules are called straight on the type; what they ask of the outside is read back
// from the recorder, and what they change is read from the monster, the map or the player. A test
// changes the type's public fields before its call, and those changes apply at once because the
// monster points at this very object.
class MonsterRules : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    game->player.Reset();
    map = std::make_unique<SDungeonMap>(game.get());
    // Talk, messages, spells and removals asked for by the rules end up in this recorder instead
    // of a real game view.
    map->exploration = &host;
    // Four display records, so that the monster's slot 2 below is a valid index. A hit on a
    // monster whose slot lies outside them is a fatal error.
    host.displays.resize(4, ViewMonster{});
    type.game = game.get();
    type.name.SetName("base_wolf");
    type.maxHitPoints = 100;
    type.category = 1;
    look.hurtSound = "bsnd_hurt";
    look.deathSound = "bsnd_death";
    type.appearance = &look;
    auto made = std::make_unique<SMonster>();
    made->id = kMonsterId;
    made->type = &type;
    made->hitPoints = 100;
    made->displaySlot = 2;
    made->x = 5;
    made->y = 6;
    // The map owns the monster from here on. It is the sole one, which is why monster() can take
    // index 0.
    map->monsters.push_back(std::move(made));
  }
  void TearDown() override {
    // The global pointer is cleared before the object it points at is destroyed, so nothing can
    // reach freed statistics. The map was built on the game and goes before the base class takes
    // that down.
    StatsAndAchievements::instance = nullptr;
    stats.reset();
    map.reset();
    TablesGame::TearDown();
  }

  // Valid only while the monster lives on the map: a kill empties the list, and a test must then
  // add a new monster before calling this again.
  SMonster& monster() { return *map->monsters[0]; }
  SEngineManager& manager() { return *game->engineManager; }
  SPlayer& player() { return game->player; }
  // The number the game's generator gives next for n, without using it up.
  int32_t NextDraw(int32_t n, uint32_t seed) {
    // Both generators get the same seed but only the twin moves on, so the game's next draw with
    // the same n gives the number returned here. Anything that draws in between breaks the match.
    Random twin;
    twin.SeedWith(seed);
    game->random->SeedWith(seed);
    return twin.Next(n);
  }
  // Poison (kind 26) is added with duration 0 by the tests here, the other kinds mostly with the
  // default. A test that needs an attribute number or a name calls AddMonsterEffect itself.
  void AddTimed(uint8_t kind, int16_t strength, uint32_t duration = 10) {
    map->AddMonsterEffect(kMonsterId, strength, duration, kind, 0, nullptr);
  }
  bool Has(uint8_t kind) const {
    const SMonsterEffectList* list = map->FindMonsterEffects(kMonsterId);
    // A monster that never had an effect may have no list at all, which counts the same as a list
    // without the kind.
    if (list == nullptr) return false;
    for (const auto& effect : list->effects)
      if (effect->kind == kind) return true;
    return false;
  }
  SSpell& Spell(const char* name, std::vector<std::unique_ptr<SEnchantment>> effects,
                uint8_t targetKind = 3) {
    SSpell& spell = AddSpell(name, 3, 10, 3);
    // AddSpell fills in an effect list of its own. It is emptied first so that the spell has
    // exactly the effects the test hands over, in their order, and ownership of them moves into
    // the spell.
    spell.effects.entries.DeleteAllAndFree();
    for (auto& effect : effects) spell.effects.entries.Add(std::move(effect));
    spell.targetKind = targetKind;
    return spell;
  }
  // A vector of unique pointers cannot be built from a braced list, because the list's elements
  // can only be copied. This wraps a single effect by moving it in.
  static std::vector<std::unique_ptr<SEnchantment>> One(std::unique_ptr<SEnchantment> effect) {
    std::vector<std::unique_ptr<SEnchantment>> list;
    list.push_back(std::move(effect));
    return list;
  }
  void KnowSpell(const char* name) {
    // A type knows a spell through an on-use effect that carries the spell's name. Nothing is
    // checked here, so a name without a loaded spell can be added on purpose.
    type.effects.entries.Add(Effect(0, 0, SEnchantment::kModeOnUse, 0, name));
  }
  // Starting values belong in steam.stats before this call. Tests clear steam.calls after it, so
  // that they count just the calls their own action makes.
  void StartStats() {
    stats = std::make_unique<StatsAndAchievements>();
    StatsAndAchievements::instance = stats.get();
    steam.RunCallbacks();
  }

  // The map holds a pointer to this recorder, so it is declared first and outlives the map.
  OrvaneTest::ExplorationRecorder host;
  std::unique_ptr<SDungeonMap> map;
  SMonsterAppearance look;
  SMonsterType type;
  OrvaneTest::FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
};

TEST_F(MonsterRules, AttributesResistancesAndSpellPower) {
  // Intelligence 0 and no bonuses: the floor of 1 gives spell power 2 and magic resistance 1.
  EXPECT_EQ(type.GetIntelligence(map.get(), monster()), 1);
  EXPECT_EQ(type.GetSpellPower(map.get(), monster()), 2);
  EXPECT_EQ(type.GetMagicResistance(map.get(), monster()), 1);
  EXPECT_EQ(type.GetParalysisResistance(map.get(), monster()), 2);

  type.intelligence = 30;
  type.endurance = 40;
  type.effects.entries.Add(Effect(22, 60));   // own magic resistance
  type.effects.entries.Add(Effect(15, -90));  // own poison weakness
  type.effects.entries.Add(Effect(15, -80));  // two of them: -170 decodes to -70
  // Timed effects from the map are added to the type's own ones: 30 from intelligence, 20 from
  // this and 60 from the type make 110, which the limit cuts to 100.
  map->AddMonsterEffect(kMonsterId, 20, 10, 22, 0, nullptr);
  map->AddMonsterEffect(kMonsterId, 7, 10, 17, 0, "base_plague");
  map->AddMonsterEffect(kMonsterId, 150, 10, 36, 0, nullptr);  // fortify magic +50 per cent
  // Attribute number 3 is endurance here: 40 less 35 leaves 5, and poison and disease resistance
  // below start from that 5.
  map->AddMonsterEffect(kMonsterId, -35, 10, 2, 3, nullptr);   // endurance bonus -35
  EXPECT_EQ(type.GetEndurance(map.get(), monster()), 5);
  EXPECT_EQ(type.GetMagicResistance(map.get(), monster()), 100) << "30 + 20 + 60 is clamped";
  EXPECT_EQ(type.GetPoisonResistance(map.get(), monster()), 5 - 70);
  // Twice the intelligence of 30. The magic resistance effects added above do not count towards
  // it.
  EXPECT_EQ(type.GetParalysisResistance(map.get(), monster()), 60);
  // Half of the endurance, rounded down to 2, plus the timed 7 gives 9.
  EXPECT_EQ(type.GetDiseaseResistance(map.get(), monster()), 5 / 2 + 7);
  // Intelligence 30 doubled is 60, and the 50 per cent on top makes it 90. With intelligence 70
  // the same sum is 210, so the next check sees the upper limit of 100.
  EXPECT_EQ(type.GetSpellPower(map.get(), monster()), 90);
  type.intelligence = 70;
  EXPECT_EQ(type.GetSpellPower(map.get(), monster()), 100);
  // Drives the sum far below the lower limit: a weakness stops at -100.
  map->AddMonsterEffect(kMonsterId, -300, 10, 15, 0, nullptr);
  EXPECT_EQ(type.GetPoisonResistance(map.get(), monster()), -100);
}

TEST_F(MonsterRules, DamageRollWithFortifyAndCurse) {
  struct Case {
    const char* what;
    int16_t fortify;  // 0: none
    bool cursed;
    int32_t lo, hi;
  };
  // The plain range is 4 to 10. A curse cuts it at the midpoint, (4 + 10) / 2 = 7. A fortify
  // amount of 150 stands for plus 50 per cent, giving 6 to 15. An amount of 50 becomes 50 - 100,
  // and -150 becomes -150 + 100; both are minus 50 per cent, giving 2 to 5.
  const Case cases[] = {
      {"plain", 0, false, 4, 10},
      {"cursed keeps the lower half", 0, true, 4, 7},
      {"150 adds half", 150, false, 6, 15},
      {"an amount loses 100 as well", 50, false, 2, 5},
      {"below -100 adds 100", -150, false, 2, 5},
  };
  for (const Case& c : cases) {
    // A fresh type for each case, so that the fortify effects of earlier cases do not add up. The
    // monster is passed along for its timed effects, where the curse is found.
    SMonsterType t;
    t.game = game.get();
    t.minDamage = 4;
    t.maxDamage = 10;
    if (c.fortify != 0) t.effects.entries.Add(Effect(38, c.fortify));
    // Takes away the curse left by an earlier case.
    map->DeleteMonsterEffects(kMonsterId);
    if (c.cursed) AddTimed(27, 1);
    int32_t low = 1000, high = -1000;
    // With at most ten different results, 400 rolls practically must meet both ends of the range.
    // The seeded generator makes the outcome the same in each run.
    for (int i = 0; i < 400; ++i) {
      const int32_t roll = t.RollDamage(*map, monster());
      low = std::min(low, roll);
      high = std::max(high, roll);
    }
    // Exact ends are compared, so a range that is too narrow fails just like one that is too wide.
    EXPECT_EQ(low, c.lo) << c.what;
    EXPECT_EQ(high, c.hi) << c.what;
  }
}

TEST_F(MonsterRules, KnowsSpellAndRangedSpells) {
  // The sixth argument of Effect, 3 here, is what makes the bolt a ranged spell. The touch spell
  // has the same effect without it and does not count as ranged.
  SSpell& bolt = Spell("base_bolt", One(Effect(25, 10, 4, 0, nullptr, 3)));
  SSpell& touch = Spell("base_touch", One(Effect(25, 10, 4)));
  // Being loaded in the spell table is not enough: the type must carry the spell's name among its
  // own effects.
  EXPECT_FALSE(type.KnowsSpell(bolt));
  KnowSpell("base_touch");
  KnowSpell("base_nowhere");  // no loaded world has it: skipped
  EXPECT_TRUE(type.KnowsSpell(touch));
  EXPECT_FALSE(type.HasRangedSpell());
  KnowSpell("base_bolt");
  EXPECT_TRUE(type.HasRangedSpell());
}

TEST_F(MonsterRules, ChooseSpellScores) {
  // The player's cell. The first two numbers given to ChooseSpell are the monster's place, so (5,
  // 6) is next to the player, (5, 8) is in line with him and (7, 8) is not.
  host.cellX = 5;
  host.cellY = 5;
  // Cure poison scores 0 on a monster without poison: never chosen, and nothing else is known.
  Spell("base_curepoison", One(Effect(12, 0, 4)));
  KnowSpell("base_curepoison");
  EXPECT_EQ(type.ChooseSpell(5, 8, *map, monster(), false), nullptr);
  // A known name that no loaded spell has must be passed over without an error and without
  // becoming the choice.
  KnowSpell("base_nowhere");
  EXPECT_EQ(type.ChooseSpell(5, 8, *map, monster(), false), nullptr);
  // Poisoned, the cure scores 30..89.
  AddTimed(26, 4, 0);
  // No seed is needed here: any score in that range is above zero and the cure has no rival, so it
  // wins whatever is drawn.
  const SSpell* chosen = type.ChooseSpell(5, 8, *map, monster(), false);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->name.name, "base_curepoison");

  // Two attack spells of one row: equal ranges, the earlier wins every tie; the touch spell needs
  // the player next to the monster, the line spell a line or the ranged flag.
  SMonsterType caster;
  // A second type without the cure, which would otherwise compete with the attack spells because
  // the monster is still poisoned.
  caster.game = game.get();
  monster().type = &caster;
  Spell("base_touch", One(Effect(25, 10, 4)), 2);
  Spell("base_line", One(Effect(25, 10, 4, 0, nullptr, 3)), 3);
  Spell("base_self", One(Effect(2, 10, 4, 4)), 1);
  caster.effects.entries.Add(Effect(0, 0, SEnchantment::kModeOnUse, 0, "base_touch"));
  caster.effects.entries.Add(Effect(0, 0, SEnchantment::kModeOnUse, 0, "base_line"));
  struct Case {
    const char* what;
    int32_t x, y;
    bool ranged;
    const char* expected;  // null: none
  };
  // At (5, 6) the monster is next to the player and in line with him, so both spells are
  // candidates and the draw decides. In the other rows at most one spell qualifies and the draw
  // cannot change the answer.
  const Case cases[] = {
      {"adjacent: the touch spell may come first", 5, 6, false, "base_touch"},
      {"in line, not adjacent", 5, 8, false, "base_line"},
      {"off line, not ranged", 7, 8, false, nullptr},
      {"off line, ranged", 7, 8, true, "base_line"},
      {"diagonal is not adjacent", 6, 6, false, nullptr},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      // Adjacent, both spells draw from one row; the later one wins only a strictly higher draw.
      Random twin;
      twin.SeedWith(seed);
      // The twin draws in the order in which the type knows its spells: touch first, then line.
      const int32_t touchDraw = twin.Next(53);
      const char* expected = c.expected;
      if (expected != nullptr && std::string(expected) == "base_touch" && twin.Next(53) > touchDraw)
        expected = "base_line";
      game->random->SeedWith(seed);
      const SSpell* spell = caster.ChooseSpell(c.x, c.y, *map, monster(), c.ranged);
      if (expected == nullptr) {
        EXPECT_EQ(spell, nullptr) << c.what;
      } else {
        // Stops the test here on a null result, since the next check reads the spell's name.
        ASSERT_NE(spell, nullptr) << c.what;
        EXPECT_STREQ(spell->name.name, expected) << c.what << " seed " << seed;
      }
    }
  }
  // A self spell of an attribute the monster already carries scores nothing.
  caster.effects.entries.DeleteAllAndFree();
  // Tested once without and once with a timed effect of kind 2. The timed one has attribute number
  // 0 and the spell has 4, so the kind alone is enough to rule the spell out.
  caster.effects.entries.Add(Effect(0, 0, SEnchantment::kModeOnUse, 0, "base_self"));
  EXPECT_NE(caster.ChooseSpell(5, 8, *map, monster(), false), nullptr);
  AddTimed(2, 5);
  EXPECT_EQ(caster.ChooseSpell(5, 8, *map, monster(), false), nullptr);
}

TEST_F(MonsterRules, AttackCycle) {
  // Winding up: at zero the strike starts and the attack of the kind runs; otherwise only the picture.
  look.imageIndexes.assign(12, 1);
  Spell("base_bolt", One(Effect(25, 10, 4, 0, nullptr, 3)));
  KnowSpell("base_bolt");
  host.cellX = 5;
  host.cellY = 5;
  struct Case {
    const char* what;
    uint8_t kind;
    int32_t x, y;
    bool active;
    Strings requests;
    bool playerHit;
  };
  // The player stands at (5, 5). Plain melee lands even from (5, 9), as this step does not look at
  // the distance; the mixed kind does, striking from (5, 6) and casting from (5, 9). Missile,
  // spell and mixed attacks need the monster's active record, so the last row does nothing
  // although the player is adjacent.
  const std::vector<Case> cases = {
      {"melee", 1, 5, 9, false, {}, true},
      {"missile without its record", 2, 5, 9, false, {}, false},
      {"spell", 3, 5, 9, true, {"spell"}, false},
      {"mixed, next to the player", 4, 5, 6, true, {}, true},
      {"mixed, away", 4, 5, 9, true, {"spell"}, false},
      {"mixed without a record", 4, 5, 6, false, {}, false},
  };
  for (const Case& c : cases) {
    type.attackKind = c.kind;
    // Equal ends fix the damage roll at 3. The case then checks only whether health fell, not by
    // how much.
    type.minDamage = type.maxDamage = 3;
    monster().x = c.x;
    monster().y = c.y;
    // The record of an earlier case would let a row that is meant to have none attack after all.
    host.active.clear();
    if (c.active) host.active[kMonsterId] = {false, {c.x, c.y, 0, map.get()}};
    player().health = 100;
    monster().flags = SMonster::kActionWindUp;
    // Two updates are needed: the first counts 2 down to 1 and leaves the monster winding up, the
    // second reaches zero and starts the strike.
    monster().actionTimer = 2;
    ViewMonster display{};
    type.UpdateAttack(*map, monster(), display);
    EXPECT_TRUE(monster().IsWindingUp()) << c.what;
    // A value other than zero, so that the reset made when the strike starts can be seen.
    display.effectSize = 40;
    type.UpdateAttack(*map, monster(), display);
    EXPECT_TRUE(monster().IsStriking()) << c.what;
    // The strike begins with a fresh countdown of 33, the same length a hurt monster gets.
    EXPECT_EQ(monster().actionTimer, 8u * 4 + 1) << c.what;
    EXPECT_EQ(display.effectSize, 0) << c.what;
    // TakeKinds also empties the list, so each case sees its own requests and none is left before
    // the direct call below.
    EXPECT_EQ(host.TakeKinds(), c.requests) << c.what;
    EXPECT_EQ(player().health < 100, c.playerHit) << c.what;
  }
  // The spell flies away from the monster's facing with its spell power.
  type.attackKind = 3;
  host.active[kMonsterId] = {true, {5, 9, 1, map.get()}};
  // Called directly, without the countdown, to look at the request itself rather than its timing.
  type.PerformAttack(*map, monster());
  ASSERT_EQ(host.requests.size(), 1u);
  // The spell's name and its power: intelligence 0 is raised to 1 and doubled.
  EXPECT_EQ(host.requests[0].text, "base_bolt 2");
  EXPECT_EQ(host.requests[0].mode, 3);
  // At zero after the strike the action ends.
  host.requests.clear();
  // The monster is still striking from the last case above, so this one update brings the strike
  // to its end. No second attack may be asked for.
  monster().actionTimer = 1;
  ViewMonster display{};
  type.UpdateAttack(*map, monster(), display);
  EXPECT_EQ(monster().flags & SMonster::kActionWalk, 0);
  EXPECT_TRUE(host.requests.empty());

  // A countdown that has already run out starts nothing: only the picture is chosen, and the
  // countdown does not wrap round to four billion ticks.
  type.attackKind = 1;
  player().health = 100;
  monster().flags = SMonster::kActionWindUp;
  monster().actionTimer = 0;
  type.UpdateAttack(*map, monster(), display);
  EXPECT_TRUE(monster().IsWindingUp());
  EXPECT_EQ(monster().actionTimer, 0u);
  EXPECT_EQ(player().health, 100);

  // Townsfolk have no attack cycle: the picture of a creature is not theirs to choose.
  type.category = SMonsterType::kCategoryPerson;
  monster().actionTimer = 3;
  // The expectation names the place and number of the fatal error, which ties it to this
  // particular check.
  EXPECT_FATAL_AT(type.UpdateAttack(*map, monster(), display), "Objects/SMonsterType", 302);
}

// The strike sounds at the level its attack began with, however near the player has come since.
TEST_F(MonsterRules, TheAttackSoundsAtTheLevelItsAttackBeganWith) {
  // The factory has to be in place before the sound manager is opened, since that is when a device
  // is needed.
  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
  game->soundManager = std::make_unique<SSoundManager>(game.get());
  game->soundManager->Open(true, 10, 10, &game->musicChannels);
  game->sounds.SetGame(game.get());
  auto bite = OrvaneTest::WaveEntry(100, 480);
  // The same name as the appearance's attack sound, which is how the strike finds the wave.
  bite->name.SetName("bsnd_bite");
  game->sounds.entries.Add(std::move(bite));
  look.attackSound = "bsnd_bite";
  look.imageIndexes.assign(12, 1);
  // A missile attack without an active record does nothing, so the sound is the one thing this
  // strike brings about.
  type.attackKind = 2;
  host.cellX = 5;
  host.cellY = 5;  // next to the monster at (5, 6) now
  // Stored as if the attack had begun farther away. The strike must use this number and not work
  // out a new one from the cells.
  monster().attackSoundLevel = 5;
  monster().flags = SMonster::kActionWindUp;
  monster().actionTimer = 1;
  ViewMonster display{};
  type.UpdateAttack(*map, monster(), display);
  ASSERT_TRUE(monster().IsStriking());
  // The manager has just been opened and has played nothing before, so the strike's sound is
  // looked for in the first channel.
  const hssChannel* channel = game->soundManager->GetSpeaker()->GetChannel(0);
  ASSERT_TRUE(channel->IsActive());
  EXPECT_EQ(channel->volume, 48u) << "level 5, not the 9 of the player's cell next to it";
  // The manager goes first and the factory after it, so that the next test starts with neither.
  game->soundManager.reset();
  hssDevice::SetFactory(nullptr);
}

TEST_F(MonsterRules, MeleeHitsOnPersonsPeacefulAndHostileMonsters) {
  struct Case {
    const char* what;
    uint8_t category;
    const char* npcName;
    uint8_t entryId;
    uint8_t flags;
    int32_t damage;
    int32_t hp;
    bool hostile;
    Strings requests;
    uint32_t crime;
  };
  // The aggressive flag outweighs both a talk name and a linked entry: that monster is hurt, 100 -
  // 12 = 88. Without the flag each of these two protects it, and the player gets just a message.
  // Only a person brings 5 crime and costs 5 fame. Damage of 130 stops at 0 here, whereas a spell
  // can take hit points below zero.
  const std::vector<Case> cases = {
      {"no damage changes nothing", 1, nullptr, 0, 0, 0, 100, false, {}, 0},
      {"a person is never hurt", 4, nullptr, 0, 0, 12, 100, false, {"message"}, 5},
      {"waiting to talk", 1, "base_hermit", 0, 0, 12, 100, false, {"message"}, 0},
      {"linked to an entry", 1, nullptr, 3, 0, 12, 100, false, {"message"}, 0},
      {"hostile by its own flag", 1, "base_hermit", 3, SMonster::kFlagAggressive, 12, 88, true, {}, 0},
      {"a peaceful one turns hostile", 1, nullptr, 0, 0, 130, 0, true, {}, 0},
  };
  for (const Case& c : cases) {
    type.category = c.category;
    type.npcName = c.npcName;
    monster().entryId = c.entryId;
    monster().flags = c.flags;
    monster().hitPoints = 100;
    player().crime = 0;
    player().fame = 0;
    host.requests.clear();
    host.hostilityChanged = 0;
    // A hit's damage does not come as an argument: the event reads it from the engine manager, so
    // it must be set before the call.
    manager().eventDamage = c.damage;
    bool changed = false;
    type.OnEvent(SMonsterType::kEventHit, *map, monster(), nullptr, 5, 6, nullptr, changed);
    EXPECT_EQ(monster().hitPoints, c.hp) << c.what;
    EXPECT_EQ(monster().IsAggressive(), c.hostile) << c.what;
    EXPECT_EQ(host.TakeKinds(), c.requests) << c.what;
    EXPECT_EQ(player().crime, c.crime) << c.what;
    EXPECT_EQ(player().fame, c.crime == 0 ? 0 : -5) << c.what;
    // A change is reported only when this hit turns the monster hostile. One that was aggressive
    // already reports none, though it loses hit points.
    const bool switched = c.hostile && c.flags == 0;
    EXPECT_EQ(changed, switched) << c.what;
    EXPECT_EQ(host.hostilityChanged, switched ? 1 : 0) << c.what;
  }
  // A hurt monster: hurt alone, its timer, the mark and the bleeding picture.
  type.category = 1;
  type.npcName = nullptr;
  monster().entryId = 0;
  // Starts in the middle of winding up, to show that the hit breaks off the attack while the mask
  // 0xE0 picks out the action bits alone.
  monster().flags = SMonster::kActionWindUp | SMonster::kFlagAggressive;
  monster().hitPoints = 100;
  // The hit must clear the second special picture but leave the mirroring as it was.
  host.displays[2].flags = ViewMonster::kSecondSpecial | ViewMonster::kMirrored;
  host.marks.clear();
  manager().eventDamage = 20;
  bool changed = false;
  type.OnHit(*map, monster(), nullptr, 5, 6, changed);
  EXPECT_EQ(monster().flags & 0xE0, SMonster::kActionHurt);
  EXPECT_EQ(monster().actionTimer, 8u * 4 + 1);
  EXPECT_EQ(host.displays[2].flags, ViewMonster::kMirrored);
  ASSERT_EQ(host.marks.size(), 1u);
  // Twice the damage plus 30: 20 gives 70.
  EXPECT_EQ(host.marks[0].size, 70);
  EXPECT_EQ(host.marks[0].picture, "bres_bleed");
  // A dead entry takes nothing.
  SMapEntry dead;
  dead.flags = SMapEntry::kFlagDead;
  type.OnHit(*map, monster(), &dead, 5, 6, changed);
  // 80 is what the hit before left. The same damage of 20 is still set, so a hit that got through
  // would show as 60.
  EXPECT_EQ(monster().hitPoints, 80);
}

TEST_F(MonsterRules, MarkSizes) {
  // The size is 30 plus twice the damage, held between 50 and 100. Damage 11 gives 52; 5 would
  // give 40 and is raised to 50; 35 gives exactly 100, and more damage adds nothing.
  const std::pair<int32_t, int32_t> cases[] = {{5, 50},   {10, 50},  {11, 52},  {20, 70},  {35, 100},
                                               {40, 100}, {59, 100}, {60, 100}, {500, 100}};
  for (auto [damage, size] : cases) EXPECT_EQ(SMonsterType::MarkSize(damage), size) << damage;
}

TEST_F(MonsterRules, AHitWithoutADisplayRecordIsFatal) {
  // Beyond the four display records. The monster is made aggressive as well, so that the hit goes
  // through to the point where the record is needed.
  monster().displaySlot = 40;
  monster().flags = SMonster::kFlagAggressive;
  manager().eventDamage = 5;
  bool changed = false;
  EXPECT_FATAL_AT(type.OnHit(*map, monster(), nullptr, 5, 6, changed), "Objects/SMonsterType", 1483);
}

// The effects run in list order and share the damage number: the drain lowers it, and whatever
// follows works with the lower value. Moving an entry therefore changes the durations expected
// below.
TEST_F(MonsterRules, WeaponEffectsAndTheDrainThatLowersThemAfter) {
  auto weaponType = std::make_unique<SItemType>();
  weaponType->name.SetName("base_dagger");
  weaponType->effects = std::make_unique<SEnchantmentList>();
  weaponType->effects->entries.Add(Effect(27, 0, SEnchantment::kModeOnHit));  // curse: b = 20 / 5 + 1
  weaponType->effects->entries.Add(Effect(29, 0, SEnchantment::kModeOnHit));  // drain: a less 1 per cent
  weaponType->effects->entries.Add(Effect(28, 0, SEnchantment::kModeOnHit));  // paralysis from the new a
  weaponType->effects->entries.Add(Effect(26, 0, SEnchantment::kModeWorn));   // not of the hit
  SItemEntry weapon;
  weapon.type = weaponType.get();
  // Starting at 1 leaves room for the drained life, which the player's maximum health would
  // otherwise cut off.
  const int32_t health = player().health = 1;
  // Magic resistance 1, paralysis resistance 2: draws of 2 and 3 or more let them through.
  uint32_t seed = 1;
  // Looks for a seed whose first draw beats the curse's resistance and whose second beats the
  // paralysis's. This counts on the drain between them taking no draw.
  for (;; ++seed) {
    Random twin;
    twin.SeedWith(seed);
    if (twin.Next(100) > 1 && twin.Next(100) > 2) break;
  }
  game->random->SeedWith(seed);
  type.ApplyWeaponEffects(*map, monster(), weapon, 100);
  const SMonsterEffectList* list = map->FindMonsterEffects(kMonsterId);
  ASSERT_NE(list, nullptr);
  // Two and not four: the drain acts at once and leaves no timed effect, and the worn poison
  // effect takes no part in a hit.
  ASSERT_EQ(list->effects.size(), 2u);
  EXPECT_EQ(list->effects[0]->kind, 27);
  // 100 / 5 + 1 = 21, and 1 per cent of that rounds down to nothing.
  EXPECT_EQ(list->effects[0]->duration, 21u);
  EXPECT_EQ(list->effects[1]->kind, 28);
  // 100 drained by 1 per cent is 99; the paralysis after it reads 99 / 5 + 1 = 20, less 2 per cent.
  EXPECT_EQ(list->effects[1]->duration, 20u);
  EXPECT_EQ(player().health, std::min<int32_t>(health + 99, player().GetMaxHealth()));
}

TEST_F(MonsterRules, SpellHits) {
  Spell("base_fire", One(Effect(25, 10, 4)));
  Spell("base_heal", One(Effect(3, 10, 4)));
  // The cases below depend on which spell counts as harmful, so the test stops if the table judges
  // these two differently.
  ASSERT_TRUE(game->spells.IsHostileSpell("base_fire"));
  ASSERT_FALSE(game->spells.IsHostileSpell("base_heal"));
  struct Case {
    const char* what;
    uint8_t category;
    const char* npcName;
    uint8_t flags;
    const char* spell;
    bool byPlayer;
    int32_t damage;
    int32_t hp;
    Strings requests;
    uint32_t crime;
    uint8_t action;
  };
  // A monster that is protected ignores a harmful spell whoever cast it, but only the player's own
  // spell brings a message, and only a person brings crime. A heal still gets through to one that
  // waits to talk. Being hurt is added to a strike in progress instead of replacing it, unlike
  // winding up in a melee hit.
  const std::vector<Case> cases = {
      {"a person, harmful, the player's", 4, nullptr, 0, "base_fire", true, 30, 100, {"message"}, 5, 0},
      {"a person, harmful, not the player's", 4, nullptr, 0, "base_fire", false, 30, 100, {}, 0, 0},
      {"waiting to talk refuses", 1, "base_hermit", 0, "base_fire", true, 30, 100, {"message"}, 0, 0},
      {"waiting to talk, silently", 1, "base_hermit", 0, "base_fire", false, 30, 100, {}, 0, 0},
      {"waiting to talk takes a heal", 1, "base_hermit", 0, "base_heal", true, 0, 90, {}, 0, 0},
      {"below zero is kept", 1, nullptr, 0, "base_fire", true, 130, -30, {}, 0, SMonster::kActionHurt},
      {"a striking monster keeps striking",
       1,
       nullptr,
       SMonster::kActionStrike | SMonster::kFlagAggressive,
       "base_fire",
       true,
       30,
       70,
       {},
       0,
       SMonster::kActionStrike | SMonster::kActionHurt},
  };
  for (const Case& c : cases) {
    type.category = c.category;
    type.npcName = c.npcName;
    monster().flags = c.flags;
    // The heal starts from 80 so that its 10 points fit under the maximum of 100. The comparison
    // goes through std::string to compare text, not pointers.
    monster().hitPoints = c.spell == std::string("base_heal") ? 80 : 100;
    monster().actionTimer = 0;
    player().crime = 0;
    host.requests.clear();
    host.spellCastByPlayer = c.byPlayer ? 1 : 0;
    // A spell event takes its damage, spell name and caster's skill from the manager. The damage
    // taken off is this number: the fire effect's own strength of 10 does not come on top.
    manager().eventDamage = c.damage;
    manager().eventSpellName = c.spell;
    manager().eventCasterSkill = 0;
    bool changed = false;
    type.OnEvent(SMonsterType::kEventSpell, *map, monster(), nullptr, 5, 6, nullptr, changed);
    EXPECT_EQ(monster().hitPoints, c.hp) << c.what;
    EXPECT_EQ(host.TakeKinds(), c.requests) << c.what;
    EXPECT_EQ(player().crime, c.crime) << c.what;
    EXPECT_EQ(monster().flags & 0xE0, c.action) << c.what;
  }
}

TEST_F(MonsterRules, ApplySpellRows) {
  type.intelligence = 10;  // magic resistance 10
  struct Case {
    const char* what;
    uint8_t effectType;
    int16_t strength;
    bool undead;
    int32_t hp;
    uint8_t kindAdded;  // 0: none
    int32_t strengthAdded;
    uint32_t durationAdded;
  };
  // Magic resistance 10 takes a tenth off: heal and harm of 30 become 27, bonuses of 20 become 18.
  // For resistances the reduction comes first and the encoding after: 50 becomes 45 and is stored
  // as 145, -50 as -145. Poison uses poison resistance 1, which takes nothing off 40, and is
  // stored with duration 0. Paralysis ignores the spell's 9 and starts from 10, less 20 per cent,
  // leaving 8.
  const std::vector<Case> cases = {
      {"heal a living one", 3, 30, false, 77, 0, 0, 0},
      {"heal hurts the undead", 3, 30, true, 23, 0, 0, 0},
      {"full heal", 4, 0, false, 100, 0, 0, 0},
      {"full heal leaves the undead 1", 4, 0, true, 1, 0, 0, 0},
      {"harm", 6, 30, false, 23, 0, 0, 0},
      {"death leaves 1", 7, 0, false, 1, 0, 0, 0},
      {"attribute bonus reduced", 2, 20, false, 50, 2, 18, 9},
      {"armour", 11, 20, false, 50, 11, 18, 9},
      {"a resistance is encoded", 22, 50, false, 50, 22, 145, 9},
      {"a weakness is encoded", 15, -50, false, 50, 15, -145, 9},
      {"poison less poison resistance", 26, 40, false, 50, 26, 40 - 40 * 1 / 100, 0},
      {"curse", 27, 0, false, 50, 27, 1, 9},
      {"paralysis less its resistance", 28, 0, false, 50, 28, 1, 10 - 10 * 20 / 100},
  };
  for (const Case& c : cases) {
    // The case's description serves as the spell's name, which gives each row a spell of its own.
    SSpell& spell = Spell(c.what, One(Effect(c.effectType, c.strength, 4)));
    spell.effects.entries[0]->duration = 9;
    type.category = c.undead ? 3 : 1;
    monster().hitPoints = 50;
    map->DeleteMonsterEffects(kMonsterId);
    type.ApplySpell(*map, monster(), spell, 0);
    EXPECT_EQ(monster().hitPoints, c.hp) << c.what;
    const SMonsterEffectList* list = map->FindMonsterEffects(kMonsterId);
    if (c.kindAdded == 0) {
      // No list and an empty list both mean that nothing was added.
      EXPECT_TRUE(list == nullptr || list->effects.empty()) << c.what;
      continue;
    }
    ASSERT_TRUE(list != nullptr && list->effects.size() == 1) << c.what;
    EXPECT_EQ(list->effects[0]->kind, c.kindAdded) << c.what;
    EXPECT_EQ(list->effects[0]->strength, c.strengthAdded) << c.what;
    EXPECT_EQ(list->effects[0]->duration, c.durationAdded) << c.what;
  }
}

TEST_F(MonsterRules, TheShieldLetsOnlyDispelsThrough) {
  SSpell& harm = Spell("base_harm", One(Effect(6, 30, 4)));
  SSpell& shield = Spell("base_shield", One(Effect(39, 0, 4)));
  shield.effects.entries[0]->duration = 4;
  AddTimed(28, 1);
  AddTimed(11, 5);
  AddTimed(26, 5, 0);
  type.ApplySpell(*map, monster(), shield, 0);
  // The shield first dispels: paralysis and armour go, poison stays.
  EXPECT_FALSE(Has(28));
  EXPECT_FALSE(Has(11));
  EXPECT_TRUE(Has(26));
  EXPECT_TRUE(type.HasSpellShield(*map, monster()));
  type.ApplySpell(*map, monster(), harm, 0);
  // The harm spell of 30 did nothing at all: the shield stops it whole instead of reducing it.
  EXPECT_EQ(monster().hitPoints, 100);
  // A dispel passes the shield and removes it as well, since the shield is itself a timed effect.
  // The same harm spell then lands.
  SSpell& dispel = Spell("base_dispel", One(Effect(19, 0, 4)));
  type.ApplySpell(*map, monster(), dispel, 0);
  EXPECT_FALSE(type.HasSpellShield(*map, monster()));
  type.ApplySpell(*map, monster(), harm, 0);
  EXPECT_EQ(monster().hitPoints, 70) << "magic resistance 1 takes nothing off 30";
}

TEST_F(MonsterRules, SpellsThatReachThePlayerAndTheState) {
  // Drain life at level 10 gives the player 20 (2L, less magic resistance 1 per cent, truncated);
  // the drain statistic counts it and its achievement unlocks at 1000.
  SSpell& drain = Spell("base_drain", One(Effect(29, 0, 4)));
  // Drain life must work without a statistics object too, which is how the game runs until one is
  // created.
  type.ApplySpell(*map, monster(), drain, 10);  // no statistics object: nothing counted
  EXPECT_TRUE(steam.calls.empty());
  // 990 and the 20 drained below pass the 1000 the achievement needs.
  steam.stats["HealthDrainAmount"] = 990;
  StartStats();
  steam.calls.clear();
  player().health = 1;
  type.ApplySpell(*map, monster(), drain, 10);
  EXPECT_EQ(player().health, std::min<int32_t>(21, player().GetMaxHealth()));
  EXPECT_EQ(steam.CountCalls("SetAchievement LifeStealer"), 1);
  // Monster information with the duration, and calm against magic resistance 1.
  SSpell& info = Spell("base_info", One(Effect(43, 0, 4)));
  info.effects.entries[0]->duration = 5;
  type.ApplySpell(*map, monster(), info, 3);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].kind, "info");
  // The spell's duration of 5 plus 1. The other number checked, 3, is the level passed to
  // ApplySpell.
  EXPECT_EQ(host.requests[0].mode, 6);
  EXPECT_EQ(host.requests[0].flag, 3);
  SSpell& calm = Spell("base_calm", One(Effect(41, 0, 4)));
  monster().flags = SMonster::kFlagAggressive;
  // Seeds the game's generator as well, so it has to come directly before the spell. The monster
  // stays hostile when the draw is no higher than its magic resistance of 1.
  const int32_t draw = NextDraw(100, 77);
  type.ApplySpell(*map, monster(), calm, 0);
  EXPECT_EQ(monster().IsAggressive(), draw <= 1) << draw;
}

TEST_F(MonsterRules, TheFinishingBlow) {
  SSpell& blow = Spell("base_blow", One(Effect(40, 0, 4)));
  // A seed whose first draw of 100 is the one wanted.
  auto seedFor = [](int32_t wanted) {
    // Seeds start at 1 because 0 is kept as the answer for "none found". Both returns are
    // unsigned, as the lambda's return type is deduced from them and must agree.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
      Random twin;
      twin.SeedWith(seed);
      if (twin.Next(100) == wanted) return seed;
    }
    return 0u;
  };
  struct Case {
    int32_t hp, max, draw;
    bool dies;
  };
  // With p as the hit points in per cent of the maximum, the blow kills when p is at most 25 and
  // the draw is above three times p. At 20 of 100 a draw of 60 fails and 61 kills; 1 of 4 is 25
  // per cent, so 76 is needed. At 26 per cent even 99 fails, and a maximum of 0 must neither
  // divide by zero nor kill.
  const Case cases[] = {
      {20, 100, 60, false}, {20, 100, 61, true},  {20, 100, 99, true}, {25, 100, 75, false},
      {25, 100, 76, true},  {1, 4, 75, false},    {1, 4, 76, true},    {1, 100, 3, false},
      {1, 100, 4, true},    {26, 100, 99, false}, {0, 0, 99, false},
  };
  for (const Case& c : cases) {
    const uint32_t seed = seedFor(c.draw);
    ASSERT_NE(seed, 0u) << c.draw;
    type.maxHitPoints = static_cast<uint16_t>(c.max);
    monster().hitPoints = static_cast<int16_t>(c.hp);
    game->random->SeedWith(seed);
    type.ApplySpell(*map, monster(), blow, 0);
    // The blow only sets the hit points to 0. The monster stays on the map, so the next case can
    // use it again.
    EXPECT_EQ(monster().hitPoints, c.dies ? 0 : c.hp) << c.hp << "/" << c.max << " draw " << c.draw;
  }
}

TEST_F(MonsterRules, CalmAndDiseases) {
  auto plague = std::make_unique<SDiseaseType>();
  plague->name.SetName("base_plague");
  game->diseaseTypes.records.Add(std::move(plague));
  type.InfectDisease(*map, monster(), "base_plague");
  type.InfectDisease(*map, monster(), "base_unknown");
  // A null name asks for any disease. Once the plague is cured none is left, which also shows that
  // the unknown name was never added.
  EXPECT_TRUE(map->MonsterHasDisease(kMonsterId, nullptr));
  type.CureDisease(*map, monster(), "base_plague");
  EXPECT_FALSE(map->MonsterHasDisease(kMonsterId, nullptr));

  struct Case {
    uint8_t category;
    const char* npcName;
    uint8_t entryId;
    bool calmed;
  };
  // Calming works on a plain creature alone. A talk name, a linked entry or being a person each
  // prevents it, and then no change is announced either.
  const Case cases[] = {
      {1, nullptr, 0, true}, {1, "base_hermit", 0, false}, {1, nullptr, 4, false}, {4, nullptr, 0, false}};
  for (const Case& c : cases) {
    type.category = c.category;
    type.npcName = c.npcName;
    monster().entryId = c.entryId;
    monster().flags = SMonster::kFlagAggressive;
    host.monstersChanged = 0;
    type.Calm(*map, monster());
    EXPECT_EQ((monster().flags & SMonster::kFlagAggressive) == 0, c.calmed);
    EXPECT_EQ(host.monstersChanged, c.calmed ? 1 : 0);
  }
}

TEST_F(MonsterRules, UseAPersonOrACreature) {
  type.category = 4;
  host.facing = 180;
  // With the player facing 180 degrees, facing 2 means the monster looks the same way and the
  // player stands behind it. The cast is needed because the shift yields an int.
  monster().flags = uint8_t(2 << SMonster::kFacingShift);  // shows its back
  type.OnUse(*map, monster(), nullptr);
  EXPECT_EQ(host.TakeKinds(), (Strings{"pickpocket"}));
  monster().flags = uint8_t(0 << SMonster::kFacingShift);
  type.OnUse(*map, monster(), nullptr);
  EXPECT_EQ(host.TakeKinds(), (Strings{"stop", "talk"}));
  // Facing plays no part for a creature: it is not told to stop and cannot be robbed, and using it
  // simply starts the talk.
  type.category = 1;
  type.OnUse(*map, monster(), nullptr);
  EXPECT_EQ(host.TakeKinds(), (Strings{"talk"}));
}

TEST_F(MonsterRules, KilledMonstersDropTheirLootAndCount) {
  auto bone = std::make_unique<SItemType>();
  bone->name.SetName("base_bone");
  // Taken before the move below, as the unique pointer is empty afterwards. The item table keeps
  // the type alive.
  SItemType* boneType = bone.get();
  game->itemTypes.types.Add(std::move(bone));
  type.experience = 30;
  // The monster carries two bones; the cell's pile entry has one pile already with one bone.
  SItemList* carried = map->NewItemPile();
  carried->AddItems(boneType, 2);
  // Piles are linked by id, not by pointer, for the monster as for the pile entry below.
  monster().pileId = carried->id;
  SItemList* cellPile = map->NewItemPile();
  cellPile->AddItems(boneType, 1);
  SMapEntry entry, pileEntry;
  pileEntry.pileId = cellPile->id;
  EXPECT_EQ(type.CountCarriedItems(*map, monster(), "base_bone"), 2);
  EXPECT_EQ(type.CountCarriedItems(*map, monster(), "base_unknown"), 0);
  const uint32_t experience = player().experience;
  bool changed = false;
  type.OnEvent(SMonsterType::kEventKilled, *map, monster(), &entry, 5, 6, &pileEntry, changed);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(entry.flags & SMapEntry::kFlagDead);
  // The one bone already there and the monster's two: the loot joins the existing pile instead of
  // starting a second.
  EXPECT_EQ(cellPile->CountType(boneType), 3);
  // The id is written out because the pile that carried pointed to no longer exists and must not
  // be read.
  EXPECT_EQ(map->FindItemPileById(1), nullptr) << "the monster's own pile goes with it";
  EXPECT_TRUE(map->monsters.empty());
  EXPECT_EQ(host.TakeKinds(), (Strings{"remove"}));
  EXPECT_EQ(host.monstersChanged, 1);
  EXPECT_EQ(host.hostilityChanged, 1);
  EXPECT_EQ(player().experience, experience + 30);
}

TEST_F(MonsterRules, KillStatisticsWithAndWithoutAnInstance) {
  // Without an instance nothing is counted; with one the 25th kill unlocks its achievement.
  bool changed = false;
  // A null pile entry is accepted because this type has no loot to drop.
  type.OnKilled(*map, monster(), nullptr, nullptr, true, changed);
  EXPECT_TRUE(steam.calls.empty());
  steam.stats["KillCount"] = 24;
  StartStats();
  steam.calls.clear();
  // The first kill took the monster off the map, so a second one with the same id has to be put
  // there.
  auto again = std::make_unique<SMonster>();
  again->id = kMonsterId;
  again->type = &type;
  map->monsters.push_back(std::move(again));
  type.OnKilled(*map, monster(), nullptr, nullptr, true, changed);
  EXPECT_EQ(steam.CountCalls("SetAchievement BattleHardened"), 1);
}

TEST_F(MonsterRules, AKilledMonsterWithLootNeedsAPileEntry) {
  // Even a loot spec left at its defaults is enough to make the pile entry necessary.
  auto spec = std::make_unique<SLootSpec>();
  type.loot.lootSpecs.Add(std::move(spec));
  bool changed = false;
  EXPECT_FATAL_AT(type.OnKilled(*map, monster(), nullptr, nullptr, false, changed), "Objects/SMonsterType",
                  1666);
}

TEST_F(MonsterRules, ScriptMethods) {
  type.level = 4;
  type.armorClass = 9;
  type.category = 3;
  Spell("base_bolt", One(Effect(25, 10, 4)));
  KnowSpell("base_bolt");
  SMapEntry entry;
  entry.flags = SMapEntry::kFlagReleased | SMapEntry::kFlagDead;
  entry.scriptByte = -3;
  monster().hitPoints = 60;
  AddTimed(28, 1);
  AddTimed(26, 3, 0);
  // Each method is tried with and without a monster. An empty optional means that the method gives
  // no result at all, which is not the same as a result of 0.
  struct Case {
    int id;
    const char* argument;
    std::optional<int32_t> withMonster;
    std::optional<int32_t> without;
  };
  // Values held by the type or the entry come back either way: level 4, armour 9, maximum 100,
  // script byte -3. Values of the monster itself, such as its cell (5, 6) and its 60 hit points,
  // fall back to 0 without one. Method 141, the item count, then gives no result.
  const std::vector<Case> cases = {
      {109, "", 1, 1},           {112, "", {}, {}},        {115, "", -3, -3},        {126, "", 1, 1},
      {141, "base_bone", 0, {}}, {156, "base_bolt", 1, 1}, {156, "base_none", 0, 0}, {166, "", 5, 0},
      {167, "", 6, 0},           {175, "", 0, 0},          {177, "", 60, 0},         {181, "", 100, 100},
      {194, "", 1, 0},           {210, "", 4, 4},          {213, "", 9, 9},          {214, "", 0, 1},
      {239, "", 1, 0},           {240, "", 1, 0},          {241, "", 0, 0},          {200, "", {}, {}},
  };
  for (const Case& c : cases) {
    for (bool withMonster : {true, false}) {
      SScriptValue first = SScriptValue::FromText(c.argument);
      SScriptValue second(0);
      std::optional<SScriptValue> result;
      bool changed = false;
      // ScriptMethod takes an index that starts at zero for id 109.
      type.ScriptMethod(&entry, map.get(), withMonster ? &monster() : nullptr, first, second, result, changed,
                        c.id - 109);
      const std::optional<int32_t> expected = withMonster ? c.withMonster : c.without;
      // Stops before the result is read when it is missing or unexpected.
      ASSERT_EQ(result.has_value(), expected.has_value()) << c.id << (withMonster ? " with" : " without");
      if (expected) {
        EXPECT_EQ(result->GetInt(), *expected) << c.id << (withMonster ? " with" : " without");
      }
    }
  }
  // The changing rows.
  auto call = [&](int id, int32_t argument) {
    SScriptValue first(argument), second(0);
    std::optional<SScriptValue> result;
    bool changed = false;
    type.ScriptMethod(&entry, map.get(), &monster(), first, second, result, changed, id - 109);
    return changed;
  };
  // The script byte keeps eight bits with a sign, so 300 wraps to 300 - 256 = 44.
  call(116, 300);
  EXPECT_EQ(entry.scriptByte, 44);
  // Setting 500 is cut to the type's maximum of 100. The next call adds its argument, 100 - 30 =
  // 70, and 180 fills the hit points up again.
  call(178, 500);
  EXPECT_EQ(monster().hitPoints, 100);
  call(179, -30);
  EXPECT_EQ(monster().hitPoints, 70);
  call(180, 0);
  EXPECT_EQ(monster().hitPoints, 100);
  call(215, 0);
  EXPECT_TRUE(monster().IsAggressive());
  call(216, 0);
  EXPECT_FALSE(monster().IsAggressive());
  // Turning hostile and calming down together give a single notice of this kind.
  EXPECT_EQ(host.monstersChanged, 1);
  // Hidden then shown again on the shown map: removed, then placed in a new display slot.
  host.windowMap = map.get();
  EXPECT_TRUE(call(111, 0));
  EXPECT_EQ(entry.flags & SMapEntry::kFlagReleased, 0);
  EXPECT_EQ(host.TakeKinds(), (Strings{"remove"}));
  // Read before the call, because placing the monster uses this slot up.
  const uint16_t slot = host.nextDisplaySlot;
  EXPECT_TRUE(call(110, 0));
  EXPECT_EQ(monster().displaySlot, slot);
  EXPECT_EQ(host.placedMonsters, (std::vector<uint8_t>{kMonsterId}));
  EXPECT_TRUE(call(110, 0)) << "a visible entry still asks for the refresh";
  // The second call asked for a refresh but did not place the monster again, which would give it
  // two display records.
  EXPECT_EQ(host.placedMonsters.size(), 1u);
}

}  // namespace
