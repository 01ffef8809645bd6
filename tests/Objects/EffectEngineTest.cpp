/*
 * Checks single effects, lists of effects and the table of effect types against worked numbers and
 * hand-laid bytes. The EffectEngine tests run on a fixture game that holds one disease, one
 * monster kind and three spells, because the cost of some effects depends on a record found by
 * name. They cover costs, charge prices, blank effects, equality and what reaches the player. The
 * remaining tests need no game: they pin the allowed types per context, then read and write the
 * world form and the save form. Those two forms differ in layout, in who owns the names, and in
 * how bad values are reported.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SEnchantments.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::Effect;
using OrvaneTest::RecordOf;
using OrvaneTest::Written;
using Cost = SEnchantment::Cost;

// Names that are absent here, such as "base_plague" or "base_spellnone", serve as the unknown
// records in the tests, so adding one of them to the fixture would change expected results.
class EffectEngine : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the lines after it fill tables that belong to game.
    TablesGame::SetUp();
    auto fever = std::make_unique<SDiseaseType>();
    fever->name.SetName("base_fever");
    // A resist or transmit effect scales with this factor: resisting at 120 is 20 points, and 20 x
    // 3 x 20 gives the 1200 gold expected below.
    fever->costFactor = 3;
    game->diseaseTypes.records.Add(std::move(fever));
    auto wolf = std::make_unique<SMonsterAppearance>();
    wolf->name.SetName("base_wolf");
    game->monsterTypes.appearances.Add(std::move(wolf));
    // Scales with the level: a heal of type 3.
    AddSpell("base_spellheal", 1, 100, 3);
    // A full heal (type 4) does not.
    AddSpell("base_spellfullheal", 1, 100, 4);
    // The one spell in school 5, which makes it the dark spell for HasDarkSpell. Its value of 40
    // gives an ability that grants it 40 / 5 = 8 and 40 / 2 = 20.
    AddSpell("base_spelldrain", 5, 40, 29);
  }

  // Builds an effect with mode 3 and key 0 and asks for its cost in the given context. The
  // per-level number is set afterwards because it is not among the arguments passed to the helper.
  Cost CostOf(uint8_t type, int16_t strength, int context, uint8_t range = 0, const char* name = nullptr,
              int16_t perLevel = 0) {
    auto effect = Effect(type, strength, 3, 0, name, range);
    effect->strengthPerLevel = perLevel;
    return effect->GetCost(*game, context);
  }
};

// The rows below are filled by position, so the order of these fields must stay in step with them.
struct CostCase {
  const char* what;
  uint8_t type;
  int16_t strength;
  int context;
  uint8_t range;
  const char* name;
  int16_t perLevel;
  // The second number is the gold, which is the one that potions, thrown weapons and spell books
  // adjust.
  Cost expected;
};

TEST_F(EffectEngine, CostsByTypeAndContext) {
  // Resistances are priced by their distance from 100: 150 is 50 points, and so is 50, giving 50 x
  // 10 = 500 and 50 x 100 = 5000. A context changes the gold alone: 500 in a potion becomes 500 x
  // 2 / 3 = 333. For a scaling spell of value 100 on a wand, strength 10 at level 40 counts as 20,
  // so 20 x 20 = 400 and 20 x 50 x 2 / 3 = 666. Unknown names, unused types and types past the
  // table cost nothing.
  const CostCase cases[] = {
      {"fortify skill", 1, 5, 2, 0, nullptr, 0, {75, 500}},
      {"fortify skill in a potion: two thirds of the gold", 1, 5, 6, 0, nullptr, 0, {75, 333}},
      {"fortify attribute, negative", 2, -3, 4, 0, nullptr, 0, {-75, -600}},
      {"heal", 3, 10, 5, 0, nullptr, 0, {12, 25}},
      {"heal fully", 4, 10, 5, 0, nullptr, 0, {33, 200}},
      {"restore all mana", 55, 9, 5, 0, nullptr, 0, {27, 162}},
      {"fortify health", 5, 4, 2, 0, nullptr, 0, {40, 300}},
      {"fortify armour", 11, 4, 2, 0, nullptr, 0, {80, 400}},
      {"cure poison", 12, 77, 5, 0, nullptr, 0, {50, 50}},
      {"resist poison +50 %", 15, 150, 2, 0, nullptr, 0, {500, 5000}},
      {"resist poison -50 %", 15, -150, 2, 0, nullptr, 0, {500, 5000}},
      {"resist poison at 50 is 50 below 100", 15, 50, 2, 0, nullptr, 0, {500, 5000}},
      {"resist paralysis", 16, 120, 2, 0, nullptr, 0, {300, 2000}},
      {"resist a known disease", 17, 120, 2, 0, "base_fever", 0, {90, 1200}},
      {"resist a disease below -100", 17, -120, 2, 0, "base_fever", 0, {-90, -1200}},
      {"resist an unknown disease", 17, 120, 2, 0, "base_plague", 0, {0, 0}},
      {"monster trait", 18, 40, 1, 0, nullptr, 0, {0, 0}},
      {"feather", 20, 10, 2, 0, nullptr, 0, {100, 500}},
      {"resist magic", 22, 110, 2, 0, nullptr, 0, {150, 2000}},
      {"bane of a known kind", 23, 10, 3, 0, "base_wolf", 0, {135, 720}},
      {"bane of a kind in per cent", 23, 150, 3, 2, "base_wolf", 0, {1200, 12900}},
      {"bane of an unknown kind", 23, 10, 3, 0, "base_bear", 0, {0, 0}},
      {"bane of a category", 24, 10, 3, 0, nullptr, 0, {163, 850}},
      {"bane of a category in per cent", 24, 136, 3, 1, nullptr, 0, {518, 2504}},
      {"damage on a thrown weapon: half the gold", 25, 4, 15, 0, nullptr, 0, {98, 180}},
      {"damage, negative amount", 25, -4, 3, 0, nullptr, 0, {98, 360}},
      {"damage in per cent", 25, 130, 3, 0, nullptr, 0, {230, 800}},
      {"poison with range 2", 26, 5, 3, 2, nullptr, 0, {1000, 10000}},
      {"poison on a quiver", 26, 5, 15, 2, nullptr, 0, {1000, 5000}},
      {"curse without range", 27, 5, 3, 0, nullptr, 0, {100, 1000}},
      {"paralyse", 28, 5, 1, 1, nullptr, 0, {2000, 20000}},
      {"drain life", 29, 5, 3, 0, nullptr, 0, {200, 2000}},
      {"transmit a known disease", 32, 0, 3, 0, "base_fever", 0, {100, 1000}},
      {"transmit an unknown disease", 32, 0, 3, 0, "base_cough", 0, {0, 0}},
      {"resist diseases", 33, 130, 2, 0, nullptr, 0, {450, 6000}},
      {"resist a spell", 34, 120, 8, 0, "base_spellheal", 0, {90, 250}},
      {"strengthen a spell", 35, 130, 8, 0, "base_spellheal", 0, {250, 350}},
      {"fortify magic", 36, 110, 4, 0, nullptr, 0, {250, 2000}},
      {"fortify melee damage", 38, 110, 14, 0, nullptr, 0, {250, 2000}},
      {"spell shield", 39, 0, 5, 0, nullptr, 0, {400, 1000}},
      {"crushing blow", 40, 0, 5, 0, nullptr, 0, {300, 800}},
      {"calm", 41, 0, 5, 0, nullptr, 0, {200, 600}},
      {"reveal", 43, 0, 5, 0, nullptr, 0, {100, 500}},
      {"unlock", 45, 0, 5, 0, nullptr, 0, {100, 400}},
      {"recharge", 49, 0, 5, 0, nullptr, 0, {300, 2000}},
      {"enchant", 51, 0, 5, 0, nullptr, 0, {400, 3000}},
      {"create food", 52, 0, 5, 0, nullptr, 0, {100, 200}},
      {"drain experience", 53, 0, 1, 0, nullptr, 0, {1000, 1000}},
      {"raise attribute", 56, 3, 6, 0, nullptr, 0, {18, 30}},
      {"alcohol", 57, 130, 6, 0, nullptr, 0, {30, 20}},
      {"improve workmanship, negative", 58, -4, 2, 0, nullptr, 0, {60, 400}},
      {"unused 37", 37, 10, 2, 0, nullptr, 0, {0, 0}},
      {"unused 42", 42, 10, 2, 0, nullptr, 0, {0, 0}},
      {"unused 54", 54, 10, 2, 0, nullptr, 0, {0, 0}},
      {"blank type", 0, 10, 2, 0, nullptr, 0, {0, 0}},
      {"type past the table", 59, 10, 2, 0, nullptr, 0, {0, 0}},
      {"type 200", 200, 10, 2, 0, nullptr, 0, {0, 0}},
      {"a context past the table adjusts nothing", 1, 5, 40, 0, nullptr, 0, {75, 500}},
      {"a negative context adjusts nothing", 1, 5, -3, 0, nullptr, 0, {75, 500}},
      // Charges of a spell: v x (value / 5) and v x (value / 2).
      {"wand of a spell that scales, level 40", 31, 10, 10, 0, "base_spellheal", 40, {400, 666}},
      {"scroll of a spell that scales, level 40", 31, 10, 11, 0, "base_spellheal", 40, {400, 666}},
      {"wand of a spell that does not scale", 31, 10, 10, 0, "base_spellfullheal", 40, {200, 333}},
      {"wand without a level", 31, 10, 10, 0, "base_spellheal", 0, {200, 333}},
      {"spell book: four times the gold", 31, 10, 12, 0, "base_spellheal", 40, {200, 2000}},
      {"ability granting a spell", 31, 1, 8, 0, "base_spelldrain", 0, {8, 20}},
      {"an unknown spell", 31, 10, 10, 0, "base_spellnone", 40, {0, 0}},
      // Worth past 32 bits stops at the ends.
      {"raise attribute at the 16-bit end", 56, 32767, 6, 0, nullptr, 0, {2147352578, INT32_MAX}},
      {"bane of a kind far past 32 bits", 23, 32767, 3, 255, "base_wolf", 0, {INT32_MAX, INT32_MAX}},
      {"a negative attribute at the 16-bit end", 2, -32768, 2, 0, nullptr, 0, {-819200, -6553600}},
  };
  // In the 16-bit end rows the first number is 2 x 32767 x 32767 = 2147352578, which still fits,
  // while the gold does not and stops at INT32_MAX. The arithmetic must therefore be wider than 32
  // bits before it is cut.
  for (const CostCase& c : cases) {
    EXPECT_EQ(CostOf(c.type, c.strength, c.context, c.range, c.name, c.perLevel), c.expected) << c.what;
  }
}

// The list methods build on the cost of each effect, so the numbers here follow from the cost
// table above.
TEST_F(EffectEngine, ListSumsChargesAndSpellChecks) {
  SEnchantmentList list;
  list.entries.Add(Effect(1, 5));
  list.entries.Add(Effect(15, 150));
  // The sum goes number by number: 75 + 500 = 575, and 500 + 5000 = 5500.
  EXPECT_EQ(list.SumCosts(*game, SEnchantment::kArmour), (Cost{575, 5500}));
  EXPECT_EQ(list.SumCosts(*game, SEnchantment::kIngredient), (Cost{0, 0})) << "ingredients add nothing";
  SEnchantmentList huge;
  // Each of the three is already at INT32_MAX, so the addition itself must stop at the end too
  // instead of wrapping to a negative price.
  for (int i = 0; i < 3; ++i) huge.entries.Add(Effect(56, 32767));
  EXPECT_EQ(huge.SumCosts(*game, SEnchantment::kPotion).gold, INT32_MAX);

  // A wand by its charges: n x G / s, with G in the wand context.
  SEnchantmentList wand;
  EXPECT_EQ(wand.GetChargePrice(*game, 5), 0) << "an empty list";
  wand.entries.Add(Effect(31, 10, SEnchantment::kModeOnUse, 0, "base_spellheal"));
  wand.entries[0]->strengthPerLevel = 40;
  // Four charges at 666 for ten stored charges: 2664 / 10 = 266, with the fraction dropped after
  // the multiplication.
  EXPECT_EQ(wand.GetChargePrice(*game, 4), 4 * 666 / 10);
  wand.entries[0]->strength = 0;  // no charges stored: the division is by 1
  EXPECT_EQ(wand.GetChargePrice(*game, 3), 0);
  wand.entries[0]->type = 29;  // a flat worth
  // Type 29 costs 2000 gold whatever its strength, and the wand context takes two thirds, 1333.
  // With strength still 0 the divisor is 1, so three charges come to 3999.
  EXPECT_EQ(wand.GetChargePrice(*game, 3), 3 * (2000 * 2 / 3));

  SEnchantmentList spells;
  EXPECT_FALSE(spells.HasHealingSpell(*game));
  // Two near misses come first: a known healing spell with the wrong mode, and the right mode with
  // a name no spell has. The third entry meets both conditions.
  spells.entries.Add(Effect(31, 5, SEnchantment::kModeWorn, 0, "base_spellheal"));
  spells.entries.Add(Effect(31, 5, SEnchantment::kModeOnUse, 0, "base_spellnone"));
  EXPECT_FALSE(spells.HasHealingSpell(*game)) << "only effects used on demand count, and known spells";
  spells.entries.Add(Effect(31, 5, SEnchantment::kModeOnUse, 0, "base_spellheal"));
  EXPECT_TRUE(spells.HasHealingSpell(*game));
  EXPECT_FALSE(spells.HasDarkSpell(*game));
  spells.entries.Add(Effect(31, 5, SEnchantment::kModeOnUse, 0, "base_spelldrain"));
  EXPECT_TRUE(spells.HasDarkSpell(*game));
}

// The expected modes are indexed by context, from 0 to 16. Context 0 stands for no kind and leaves
// the mode at 0.
TEST_F(EffectEngine, BlankEffectsPerContext) {
  const uint8_t modes[SEnchantment::kContextCount] = {0, 3, 3, 3, 3, 4, 4, 4, 3, 3, 2, 2, 2, 3, 3, 1, 3};
  for (int context = 0; context < SEnchantment::kContextCount; ++context) {
    SEnchantment effect;
    // The effect is filled with stale values first, so that the checks prove InitForItemKind
    // clears an old effect and does not rely on a fresh one.
    effect.SetOwnedName("left over");
    effect.strength = 9;
    effect.range = 4;
    effect.InitForItemKind(context);
    EXPECT_EQ(effect.mode, modes[context]) << context;
    EXPECT_EQ(effect.type, context == SEnchantment::kPotion ? 3 : 1) << context;
    EXPECT_EQ(effect.name, nullptr);
    EXPECT_EQ(effect.strength + effect.range + effect.key + effect.duration, 0);
  }
  SEnchantment outside;
  // 17 is the first context past the table; it must give mode 0 rather than read beyond the last
  // row.
  outside.InitForItemKind(17);
  EXPECT_EQ(outside.mode, 0);
}

TEST_F(EffectEngine, EqualityIsByFieldsNamesAndOrder) {
  SEnchantmentList a, b;
  // Two arrays with equal text have different addresses, which two equal literals need not have. A
  // comparison by pointer would fail the check further down.
  char nameA[] = "base_fever";
  char nameB[] = "base_fever";
  a.entries.Add(Effect(17, 120, 3, 0, nameA));
  a.entries.Add(Effect(1, 5, 3, 2));
  b.entries.Add(Effect(1, 5, 3, 2));
  b.entries.Add(Effect(17, 120, 3, 0, nameB));
  EXPECT_FALSE(a.Equals(&b)) << "the same effects in another order";
  EXPECT_FALSE(a.Equals(nullptr));
  // Moves the first effect to the end, so the order 1, 17 becomes 17, 1 and matches list a.
  b.entries.Add(b.entries.TakeAt(0));
  EXPECT_TRUE(a.Equals(&b)) << "names compare by their bytes";
  b.entries[1]->range = 1;
  EXPECT_FALSE(a.Equals(&b));
  b.entries[1]->range = 0;
  b.entries[0]->name = nullptr;
  EXPECT_FALSE(a.Equals(&b)) << "a null name equals only a null name";
  a.entries[0]->name = nullptr;
  EXPECT_TRUE(a.Equals(&b));
  // With one more effect in b the lengths differ, although the first two effects still agree.
  b.entries.Add(Effect(1, 5));
  EXPECT_FALSE(a.Equals(&b));
}

// Three effects with two modes: the worn ones must reach the player and the one used on hit must
// not. Here a repeated call with the same source adds entries again, whereas a disease applied
// twice adds none.
TEST_F(EffectEngine, WornEffectsReachThePlayerFromTheirSource) {
  SEnchantmentList ring;
  ring.entries.Add(Effect(1, 5, SEnchantment::kModeWorn, 7));
  ring.entries.Add(Effect(26, 3, SEnchantment::kModeOnHit));
  ring.entries.Add(Effect(17, 130, SEnchantment::kModeWorn, 0, "base_fever"));
  // Only the address matters: the player's effects keep it to tell where they came from, so a
  // plain int will do.
  int source = 0;
  ring.ApplyWornEffects(game->player, &source);
  ring.ApplyWornEffects(game->player, &source);  // a second ring of the same kind counts again
  const auto& skills = game->player.effects[SPlayer::kCategorySkill];
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(skills[0]->sourceKind, SPlayer::kSourceWorn);
  EXPECT_EQ(skills[0]->source, &source);
  EXPECT_EQ(skills[0]->value, 5);
  EXPECT_EQ(skills[0]->parameter, 7);
  EXPECT_EQ(skills[0]->minutes, 0u);
  EXPECT_TRUE(game->player.effects[23].empty()) << "effects on hit are not worn";
  // The resistance to a disease also arrives twice, in category 9, and carries the disease's name
  // so that it is known which one it covers.
  ASSERT_EQ(game->player.effects[9].size(), 2u);
  EXPECT_STREQ(game->player.effects[9][0]->name.name, "base_fever");
}

// Pins the whole table of which effect types each context allows and with which mode, including
// the order, so an edit to any row shows up here.
TEST(EffectEngineTable, InitFillsNamesAndRows) {
  SEnchantments table;
  table.Init(nullptr);
  for (int type = 1; type <= SEnchantment::kTypeCount; ++type)
    EXPECT_STRNE(table.GetTypeName(type), "") << type;
  EXPECT_STREQ(table.GetTypeName(0), "");
  EXPECT_STREQ(table.GetTypeName(59), "");
  // Contexts outside the table give an empty row whose first type is 0, so a caller can walk it
  // without checking the range beforehand.
  EXPECT_EQ(table.GetAllowedTypes(0)[0], 0) << "row 0 is empty";
  EXPECT_EQ(table.GetAllowedTypes(17)[0], 0);
  EXPECT_EQ(table.GetAllowedTypes(-1)[0], 0);

  // Types and modes are two parallel arrays read with the same index. The row ends at type 0,
  // which is why 0 can't be an entry of a row.
  auto row = [&](int context) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; table.GetAllowedTypes(context)[i] != 0; ++i)
      pairs.emplace_back(table.GetAllowedTypes(context)[i], table.GetAllowedModes(context)[i]);
    return pairs;
  };
  // Each row as runs of types that share a mode, in the table's order.
  struct Run {
    std::vector<int> types;
    int mode;
  };
  // Both ends are included: span(1, 8) gives eight types.
  auto span = [](int first, int last) {
    std::vector<int> types;
    for (int type = first; type <= last; ++type) types.push_back(type);
    return types;
  };
  auto join = [](std::initializer_list<std::vector<int>> parts) {
    std::vector<int> types;
    for (const std::vector<int>& part : parts) types.insert(types.end(), part.begin(), part.end());
    return types;
  };
  // One row per context, in the order of the context numbers. A mode may return in a later run, as
  // in row 1 where type 32 follows 31, because runs follow the table's order and are not grouped
  // by mode.
  const std::vector<Run> expected[SEnchantment::kContextCount] = {
      {},
      {{{15, 16, 33, 18, 22}, 3}, {{26, 27, 28, 29, 30}, 1}, {{31}, 2}, {{32}, 1}, {{36, 38}, 3}, {{53}, 1}},
      {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 58}, 3}},
      {{{1, 2, 5, 8, 10, 11}, 3}, {{23, 24, 25, 26, 27, 29, 30, 32}, 1}, {{58}, 3}},
      {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 20, 22, 33, 36, 58}, 3}},
      {{join({span(1, 8), span(11, 17), span(19, 30), {32, 33}, span(38, 41), span(43, 50), {52, 53}}), 4}},
      {{{2, 3, 4, 5, 6, 7, 8, 9, 55, 10, 12, 13, 14, 15, 16, 17, 19, 20, 22, 26, 33, 36, 38, 56, 57}, 4}},
      {{{2, 3, 6, 9, 10, 15, 16, 17, 19, 20, 22, 26, 33, 36, 38, 57}, 4}},
      {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 22}, 3}, {{31}, 2}, {{33, 34, 35, 36, 38}, 3}},
      {{{1, 2, 5, 8, 10, 11, 15, 16, 17, 22, 33, 34, 35, 36, 38}, 3}, {{25}, 4}},
      {{{31}, 2}},
      {{{31}, 2}},
      {{{31}, 2}},
      {{{1}, 3}},
      {{{1, 2, 5, 8, 10, 11, 15, 16, 22}, 3}, {{26, 27, 29, 30, 32}, 1}, {{36, 38, 58}, 3}},
      {{{23, 24, 25, 26, 27, 28, 32}, 1}},
      {{{1, 2, 5, 8, 10, 11, 58}, 3}},
  };
  // The runs are flattened into pairs of type and mode before the comparison. Row 0 is left out
  // since its emptiness was checked above.
  for (int context = 1; context < SEnchantment::kContextCount; ++context) {
    std::vector<std::pair<int, int>> pairs;
    for (const Run& run : expected[context])
      for (int type : run.types) pairs.emplace_back(type, run.mode);
    EXPECT_EQ(row(context), pairs) << "context " << context;
  }
  // The spans of row 5 add up to 8 + 7 + 12 + 2 + 4 + 8 + 2 = 43, which guards against a slip in
  // the ranges themselves.
  EXPECT_EQ(row(5).size(), 43u);
}

// World forms: an effect with its range from version 25, a list with a dropped word before 84.
TEST(EffectWorldForm, HandLaidRecordsOnBothSidesOfTheGates) {
  // tag 5, "ab", strength 150, per level -2, duration 30, per level 5, key 3, mode 4, type 15, range 2.
  const Bytes effect25 = {5, 'a', 'b', 0, 150, 0, 0xFE, 0xFF, 30, 0, 5, 0, 3, 4, 15, 2};
  // The range is the last byte of the world form, so dropping it gives the form before version 25.
  const Bytes effect24(effect25.begin(), effect25.end() - 1);
  for (int version : {24, 25}) {
    PdbRecord record = RecordOf(version == 25 ? effect25 : effect24);
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    SEnchantment effect;
    effect.Serialize(archive, version);
    EXPECT_EQ(archive.Remaining(), 0u);
    EXPECT_STREQ(effect.name, "ab");
    EXPECT_EQ(effect.name, reinterpret_cast<const char*>(record.data.get()) + 1) << "points into the record";
    EXPECT_EQ(effect.strength, 150);
    EXPECT_EQ(effect.strengthPerLevel, -2);
    EXPECT_EQ(effect.duration, 30);
    EXPECT_EQ(effect.durationPerLevel, 5);
    EXPECT_EQ(effect.key, 3);
    EXPECT_EQ(effect.mode, 4);
    EXPECT_EQ(effect.type, 15);
    // Without the byte the range stays 0, and the write below must leave it out again or the older
    // form grows by one byte.
    EXPECT_EQ(effect.range, version == 25 ? 2 : 0);
    EXPECT_EQ(Written([&](SArchive& a) { effect.Serialize(a, version); }),
              version == 25 ? effect25 : effect24);
  }

  // tag 6, value 1234 at 4, [a dropped word,] count 1, an effect with an empty name.
  // The effect fortifies skill 4.
  const Bytes list84 = {6, 0, 0, 0, 0xD2, 4, 0, 0, 1, 0, 5, 0, 7, 0, 0, 0, 0, 0, 0, 0, 4, 3, 1, 0};
  // The dropped word is filled with 0x99 on purpose: taken for the count it would be 39321, so a
  // reader that fails to skip it can't pass unnoticed.
  const Bytes list83 = {6, 0, 0, 0, 0xD2, 4, 0, 0, 0x99, 0x99, 1, 0, 5,
                        0, 7, 0, 0, 0,    0, 0, 0, 0,    4,    3, 1, 0};
  for (int version : {83, 84}) {
    PdbRecord record = RecordOf(version == 84 ? list84 : list83);
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    SEnchantmentList list;
    list.Serialize(archive, version);
    EXPECT_EQ(archive.Remaining(), 0u);
    EXPECT_EQ(list.value, 1234);
    ASSERT_EQ(list.Size(), 1);
    EXPECT_EQ(list.First()->name, nullptr) << "an empty name reads as none";
    EXPECT_EQ(list.First()->strength, 7);
    EXPECT_EQ(list.First()->mode, 3);
    EXPECT_EQ(list.First()->type, 1);
  }
  // Built in memory with no name, this list must write the empty name as a single zero byte, and
  // so match the bytes laid out by hand.
  SEnchantmentList written;
  written.value = 1234;
  written.entries.Add(Effect(1, 7, 3, 4));
  EXPECT_EQ(Written([&](SArchive& a) { written.Serialize(a, 84); }), list84);
}

// A type, a mode or a key that picks no row of its table is the fatal report naming the record and the
// field; in a save it refuses the record.
TEST(EffectWorldForm, ValuesOutsideTheirTablesAreFatal) {
  // tag 5, no name, strength 7, three numbers 0, then key, mode, type and range.
  auto effect = [](uint8_t key, uint8_t mode, uint8_t type) {
    // Tag and empty name fill two bytes, so the four 16-bit numbers start at an even offset and
    // the single bytes follow them.
    return Bytes{5, 0, 7, 0, 0, 0, 0, 0, 0, 0, key, mode, type, 0};
  };
  struct Case {
    Bytes bytes;
    // The tail shared by both reports. The world form puts the record and the effect's name before
    // it, the save form only the words "an effect has".
    const char* wrong;
  };
  // Which keys are allowed depends on the type: skills for type 1, attributes for 2 and 56,
  // creature categories for 24. Skills and attributes start at 1, so key 0 is refused there, but
  // categories start at 0. Type 128 is the first value that would turn negative in a signed byte.
  const Case cases[] = {
      {effect(0, 3, 128), "the type 128; types go from 0 to 58"},
      {effect(0, 3, 59), "the type 59; types go from 0 to 58"},
      {effect(0, 5, 3), "the mode 5; modes go from 0 to 4"},
      {effect(0, 3, 1), "the skill 0 as its key; they go from 1 to 20"},
      {effect(21, 3, 1), "the skill 21 as its key; they go from 1 to 20"},
      {effect(6, 3, 2), "the attribute 6 as its key; they go from 1 to 5"},
      {effect(0, 4, 56), "the attribute 0 as its key; they go from 1 to 5"},
      {effect(5, 1, 24), "the creature category 5 as its key; they go from 0 to 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrong);
    PdbRecord record = RecordOf(c.bytes, "OrvaneTest record 4012");
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    SEnchantment read;
    EXPECT_FATAL_DETAIL(read.Serialize(archive, 133), OrvaneTest::FatalHead("Objects/SEnchantments", 96),
                        std::string("OrvaneTest record 4012: the effect \"\" has ") + c.wrong);
    // The save form: no tag, so a fill byte after the name.
    Bytes savedBytes(c.bytes.begin() + 1, c.bytes.end());
    // Removing the tag leaves the one-byte empty name alone at the front. The fill byte goes in at
    // index 1, so the numbers start at offset 2 again.
    savedBytes.insert(savedBytes.begin() + 1, 0);
    PdbRecord saved = RecordOf(savedBytes, "Save record 3003");
    SArchive checking(nullptr);
    // A checking archive notes the failure and returns, where a plain one ends in the fatal
    // report. This is what lets a damaged save be refused.
    checking.SetChecking(true);
    checking.AttachRecord(saved);
    SEnchantment fromSave;
    fromSave.SerializeSaved(checking);
    EXPECT_TRUE(checking.HasFailed());
    EXPECT_EQ(checking.GetFailure(), std::string("an effect has ") + c.wrong);
  }
  // The last rows of each table are taken.
  for (const Bytes& bytes :
       {effect(0, 4, 58), effect(20, 3, 1), effect(5, 3, 2), effect(4, 1, 24), effect(9, 0, 0)}) {
    // These sit at the upper ends of the tables, just inside the limits refused above. The last
    // one, type 0 with key 9, shows that a blank effect's key is not held to a range.
    PdbRecord record = RecordOf(bytes);
    SArchive archive(nullptr);
    archive.AttachRecord(record);
    SEnchantment read;
    read.Serialize(archive, 133);
    EXPECT_EQ(archive.Remaining(), 0u);
  }
}

// Two kinds of damage are met at different points: a wrong tag before the effect's fields are
// taken, and a count that is tested against the bytes left before its effects are read.
TEST(EffectWorldForm, WrongTagsAndShortRecordsAreFatal) {
  const Bytes badEffect = {6, 'a', 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PdbRecord record = RecordOf(badEffect);
  SArchive archive(nullptr);
  archive.AttachRecord(record);
  SEnchantment effect;
  EXPECT_FATAL_DETAIL(effect.Serialize(archive, 30), OrvaneTest::FatalHead("Core/SArchive", 140),
                      "OrvaneTest record 4000: expected tag 0x05, found 0x06");

  // A list that claims more effects than the record can hold.
  const Bytes longList = {6, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 5, 0};
  PdbRecord listRecord = RecordOf(longList);
  SArchive listArchive(nullptr);
  listArchive.AttachRecord(listRecord);
  SEnchantmentList list;
  EXPECT_FATAL_DETAIL(list.Serialize(listArchive, 84), OrvaneTest::FatalHead("Core/SArchive", 152),
                      "Damaged record \"OrvaneTest record 4000\": a count of 65535 (of 13 bytes or more "
                      "each) does not fit in the 2 bytes left after offset 10");
}

// The saved form carries no tag, and "xy" with its end takes three bytes, so one fill byte brings
// the numbers to an even offset.
TEST(EffectSaveForm, RoundTripsAndCopiesOwnTheirNames) {
  // "xy", strength -5, per level 0, duration 12, per level 0, key 2, mode 3, type 1, range 4.
  const Bytes saved = {'x', 'y', 0, 0, 0xFB, 0xFF, 0, 0, 12, 0, 0, 0, 2, 3, 1, 4};
  // The record is held by a pointer so that it can be destroyed while the effect read from it
  // lives on.
  auto record = std::make_unique<PdbRecord>(RecordOf(saved));
  SEnchantment read;
  {
    SArchive archive(nullptr);
    archive.AttachRecord(*record);
    read.SerializeSaved(archive);
  }
  record.reset();  // the saved form's name is a copy: nothing points into the record
  EXPECT_STREQ(read.name, "xy");
  EXPECT_EQ(read.strength, -5);
  EXPECT_EQ(read.duration, 12);
  EXPECT_EQ(read.range, 4);
  EXPECT_EQ(Written([&](SArchive& a) { read.SerializeSaved(a); }), saved);

  // A list: value, count, effects; a clone owns its names once the world record is gone.
  auto worldRecord = std::make_unique<PdbRecord>(RecordOf(Written([](SArchive& a) {
    SEnchantmentList list;
    // A negative value shows that the sign survives both the world form and the save form.
    list.value = -77;
    list.entries.Add(Effect(17, 110, 3, 0, "base_fever"));
    list.entries.Add(Effect(31, 3, 2, 0, "base_spellheal"));
    list.Serialize(a, 133);
  })));
  SEnchantmentList world;
  {
    SArchive archive(nullptr);
    archive.AttachRecord(*worldRecord);
    world.Serialize(archive, 133);
  }
  std::unique_ptr<SEnchantmentList> clone = world.Clone();
  SEnchantmentList copied;
  // The list starts with an effect of its own, so the size of 2 at the end proves that CopyFrom
  // replaces the content and does not append.
  copied.entries.Add(Effect(1, 1));
  copied.CopyFrom(world);
  EXPECT_TRUE(clone->Equals(&world));
  // Equal text at different addresses: the clone has its own copy of the name.
  EXPECT_NE(clone->entries[0]->name, world.entries[0]->name);
  // Names read in the world form point into the record's bytes, so the list is dealt with before
  // the record goes. What is read after this comes from the clone and the copy alone.
  world.entries.DeleteNamedItems();
  worldRecord.reset();
  EXPECT_EQ(clone->value, -77);
  EXPECT_STREQ(clone->entries[0]->name, "base_fever");
  EXPECT_STREQ(copied.entries[1]->name, "base_spellheal");
  ASSERT_EQ(copied.Size(), 2);

  // The clone is saved and read back after its origin is gone. Equals and the value are checked
  // separately, and no byte may be left over.
  const Bytes listBytes = Written([&](SArchive& a) { clone->SerializeSaved(a); });
  PdbRecord listRecord = RecordOf(listBytes);
  SArchive archive(nullptr);
  archive.AttachRecord(listRecord);
  SEnchantmentList back;
  back.SerializeSaved(archive);
  EXPECT_EQ(archive.Remaining(), 0u);
  EXPECT_TRUE(back.Equals(clone.get()));
  EXPECT_EQ(back.value, -77);
}

}  // namespace
