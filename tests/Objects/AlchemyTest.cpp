/*
 * Tests the recipe table from two sides. One side feeds hand-written chunk bytes to the world
 * reader, inspects the parsed recipe and writes it back; the other brews inside a game held in
 * memory. For brewing, the fixture's helpers put item types and recipes into the game's own
 * tables, a search reports which recipes a set of ingredients satisfies, and MakePotion turns one
 * recipe into an item entry. Recipes point at their product by name, so the product has to be in
 * the item table before a search lists the recipe or a brew succeeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Objects/SAlchemy.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"
#include "support/WorldFixtures.h"

namespace {

using OrvaneTest::Bytes;
using OrvaneTest::Effect;

// Chunk 14 with one recipe: "base_r", conditions (2, key 1), (17, "base_fever"), none; product "base_p";
// 5, 20, 30, 100; the last byte 9.
const Bytes kRecipeChunk = {14,  0,   1,   0,                      // chunk, count 1
                            15,  'b', 'a', 's', 'e', '_', 'r', 0,  // tag, name
                            2,   1,   0,                           // attribute 1, no name
                            17,  0,   'b', 'a', 's', 'e', '_', 'f',
                            'e', 'v', 'e', 'r', 0,                 // a disease by name
                            0,   0,   0,                           // no third condition
                            'b', 'a', 's', 'e', '_', 'p', 0,       // product
                            5,   0,   20,  0,   30,  0,   100, 0,  // the four numbers
                            9};

// Reads the fixture bytes as version 133 and then writes the table back. The field checks cover a
// sample of the recipe, while the final byte comparison covers the rest, so a field that is read
// but not written, or written in another order, still fails.
TEST(AlchemyChunk, ReadsARecipe) {
  SAlchemy table;
  OrvaneTest::ReadChunkFixture(
      {kRecipeChunk}, [&](PdbFile& db, uint32_t& c, SArchive& a) { table.LoadFromWorld(db, c, a, 133); });
  const SAlchemyRecipe* recipe = table.Find("base_r");
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->conditions[0].type, 2);
  EXPECT_EQ(recipe->conditions[0].key, 1);
  // The zero byte after the key is an empty name, which must come back as a null pointer and not
  // as an empty string.
  EXPECT_EQ(recipe->conditions[0].name, nullptr);
  EXPECT_STREQ(recipe->conditions[1].name, "base_fever");
  EXPECT_EQ(recipe->conditions[2].type, 0);
  EXPECT_STREQ(recipe->productName, "base_p");
  // The four numbers are stored as strength base, strength per skill, duration base, duration per
  // skill: 5, 20, 30, 100. The second and the fourth are checked here, which pins that order.
  EXPECT_EQ(recipe->strengthPerSkill, 20);
  EXPECT_EQ(recipe->durationPerSkill, 100);
  EXPECT_EQ(recipe->lastByte, 9);
  EXPECT_EQ(OrvaneTest::Written([&](SArchive& a) { table.SerializeChunk(a, 133); }), kRecipeChunk);
}

// A condition's effect type past the effect table, or a skill or attribute past theirs, is fatal and
// names the record and the recipe.
TEST(AlchemyChunk, ConditionsOutsideTheEffectTablesAreFatal) {
  // Each case breaks one rule and gives the part of the message that must follow. The keys 6 and
  // 21 lie one past the last valid attribute and skill, so the upper limits themselves are under
  // test.
  struct Case {
    uint8_t type, key;
    const char* wrong;
  };
  const Case cases[] = {{200, 0, "the type 200; types go from 0 to 58"},
                        {2, 6, "the attribute 6 as its key; they go from 1 to 5"},
                        {1, 21, "the skill 21 as its key; they go from 1 to 20"}};
  for (const Case& c : cases) {
    Bytes chunk = kRecipeChunk;
    // Offsets 12 and 13 hold the type and key of the first condition: four bytes of chunk head,
    // one tag byte and the seven bytes of "base_r" with its terminator come before them. Renaming
    // the recipe in the fixture would move both offsets.
    chunk[12] = c.type;
    chunk[13] = c.key;
    SAlchemy table;
    EXPECT_FATAL_DETAIL(
        OrvaneTest::ReadChunkFixture(
            {chunk}, [&](PdbFile& db, uint32_t& cr, SArchive& a) { table.LoadFromWorld(db, cr, a, 133); }),
        OrvaneTest::FatalHead("Objects/SAlchemy", 243),
        std::string("OrvaneTest record 4000: a condition of recipe \"base_r\" has ") + c.wrong);
  }
  // A key is a row only for skills and attributes.
  Bytes resist = kRecipeChunk;
  // Type 15 has no key table behind it, so 99 must load without a fatal error although it exceeds
  // both key ranges.
  resist[12] = 15;
  resist[13] = 99;
  SAlchemy table;
  OrvaneTest::ReadChunkFixture(
      {resist}, [&](PdbFile& db, uint32_t& cr, SArchive& a) { table.LoadFromWorld(db, cr, a, 133); });
  EXPECT_NE(table.Find("base_r"), nullptr);
}

// A game with three ingredients and two products in its item table. Tests add their own recipes,
// so a recipe's index in the table follows the order of the Recipe calls within that test.
class Brewing : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    // The base set-up comes first because the helpers below store into game.
    TablesGame::SetUp();
    // Ingredients: moss (fortify strength, resist poison, restore mana), ash (resist poison,
    // fortify strength, resist the fever), a plain stone without effects.
    moss = &Ingredient("base_moss", {{2, 110, 1, nullptr}, {15, 110, 0, nullptr}, {9, 5, 0, nullptr}});
    ash = &Ingredient("base_ash", {{15, 105, 0, nullptr}, {2, 105, 1, nullptr}, {17, 110, 0, "base_fever"}});
    stone = &Ingredient("base_stone", {});
    strength = &Product("base_potionstrength", "Potion of Strength", 2, 1);
    resist = &Product("base_potionresist", "Potion of Resistance", 15, 0);
  }

  // One effect as the tests list it. The key and name have to match a recipe's condition as well
  // as the type, so both are given for every effect.
  struct E {
    uint8_t type;
    int16_t strength;
    uint8_t key;
    const char* name;
  };
  // Adds an item type to the game and returns a reference to it. The position of an effect in the
  // list matters: later positions need more skill before the alchemist knows them.
  SItemType& Ingredient(const char* name, std::vector<E> effects) {
    auto type = std::make_unique<SItemType>();
    type->name.SetName(name);
    type->itemClass = SItemType::kClassIngredient;
    type->subclass = 1;
    type->game = game.get();
    // An ingredient without effects gets no list attached, so the search also has to cope with
    // types that have none.
    if (!effects.empty()) {
      type->effects = std::make_unique<SEnchantmentList>();
      for (const E& e : effects) type->effects->entries.Add(Effect(e.type, e.strength, 4, e.key, e.name));
    }
    // Taken before the move, after which the local pointer is null. The object itself stays where
    // it is on the heap, so the reference remains good.
    SItemType& kept = *type;
    game->itemTypes.types.Add(std::move(type));
    return kept;
  }
  // Builds on Ingredient and then changes the class to potion. The first effect is the one brewing
  // rewrites; its strength of 1 makes an untouched value easy to tell from a computed one.
  SItemType& Product(const char* name, const char* displayName, uint8_t effectType, uint8_t key) {
    SItemType& type = Ingredient(name, {{effectType, 1, key, nullptr}});
    type.itemClass = SItemType::kClassPotion;
    type.displayName = displayName;
    // A second effect that brewing must leave alone, and a list value of 44 that must turn up in
    // the brewed potion.
    type.effects->entries.Add(Effect(9, 3, 4));
    type.effects->value = 44;
    return type;
  }
  // The recipe takes its product's name as its own, so several recipes in a test may share a name.
  // Pass no more conditions than the recipe's array holds; the slots not given keep their
  // defaults.
  SAlchemyRecipe& Recipe(const char* product, std::vector<SAlchemyRecipe::Condition> conditions) {
    auto recipe = std::make_unique<SAlchemyRecipe>();
    recipe->name.SetName(product);
    recipe->productName = product;
    for (size_t i = 0; i < conditions.size(); ++i) recipe->conditions[i] = conditions[i];
    SAlchemyRecipe& kept = *recipe;
    game->alchemy.records.Add(std::move(recipe));
    return kept;
  }
  std::vector<SAlchemyResult> Find(int skill, const SItemType* a, const SItemType* b = nullptr,
                                   const SItemType* c = nullptr) {
    std::vector<SAlchemyResult> results;
    game->alchemy.FindPotions(results, skill, a, b, c);
    return results;
  }

  // These point into the game's item table, which owns the types.
  SItemType* moss = nullptr;
  SItemType* ash = nullptr;
  SItemType* stone = nullptr;
  SItemType* strength = nullptr;
  SItemType* resist = nullptr;
};

// The search walks the ingredients in argument order and their effects in list order, and takes
// the first unused match for each condition. The result lists one ingredient per condition, so the
// same ingredient can appear twice.
TEST_F(Brewing, AnyHiddenMatchedEffectHidesTheName) {
  // Strength from the moss's first effect, then resist poison from its second: hidden below 30.
  Recipe("base_potionstrength", {{2, 1, nullptr}, {15, 0, nullptr}});
  // Resist poison twice (the moss's second effect, the ash's first), then strength from the moss's
  // first effect: the last match is a first effect, yet the moss's hidden second effect was used, so
  // an alchemist below 30 cannot know the potion either.
  Recipe("base_potionresist", {{15, 0, nullptr}, {15, 0, nullptr}, {2, 1, nullptr}});
  // 29 and 30 are the two sides of the limit for a second effect. The matches must be the same at
  // both; only the unknown flag and the shown name change.
  for (int skill : {29, 30}) {
    std::vector<SAlchemyResult> results = Find(skill, moss, ash);
    ASSERT_EQ(results.size(), 2u) << skill;
    EXPECT_EQ(results[0].ingredients, (std::vector<const SItemType*>{moss, moss}));
    EXPECT_EQ(results[0].unknown, skill < 30 ? 1 : 0);
    EXPECT_EQ(results[0].name, skill < 30 ? "? Inconnu" : "Potion of Strength");
    EXPECT_EQ(results[0].recipe, game->alchemy.records[0]);
    EXPECT_EQ(results[1].ingredients, (std::vector<const SItemType*>{moss, ash, moss}));
    EXPECT_EQ(results[1].unknown, skill < 30 ? 1 : 0);
    EXPECT_EQ(results[1].name, skill < 30 ? "? Inconnu" : "Potion of Resistance");
  }
  // A third effect stays hidden up to 59.
  Recipe("base_potionresist", {{17, 0, "base_fever"}});
  // The ash alone also satisfies the first recipe, with its second and first effects, so the fever
  // recipe is the last result and not the sole one.
  EXPECT_EQ(Find(59, ash).back().unknown, 1);
  EXPECT_EQ(Find(60, ash).back().unknown, 0);
  EXPECT_EQ(Find(60, ash).back().recipe, game->alchemy.records[2]);
}

// An effect can serve one condition only. Passing the same ingredient twice counts as two separate
// items, each with its own effects.
TEST_F(Brewing, TwoConditionsOfOneTypeNeedTwoEffects) {
  Recipe("base_potionresist", {{15, 0, nullptr}, {15, 0, nullptr}});
  EXPECT_TRUE(Find(100, moss).empty()) << "the moss resists poison once";
  EXPECT_EQ(Find(100, moss, moss).size(), 1u) << "two of one ingredient offer two effects";
  EXPECT_EQ(Find(100, moss, ash).size(), 1u);
  // Keys and names must match as well.
  Recipe("base_potionstrength", {{2, 2, nullptr}});
  // The ash resists "base_fever", so neither another disease nor a condition without a name may
  // match it. A missing name is no wildcard.
  Recipe("base_potionstrength", {{17, 0, "base_cough"}});
  Recipe("base_potionstrength", {{17, 0, nullptr}});
  // The one result is the double resistance recipe from the top; the three added since must all
  // fail.
  EXPECT_EQ(Find(100, moss, ash, ash).size(), 1u);
}

TEST_F(Brewing, NoEffectsNoProductNoPotion) {
  Recipe("base_potionstrength", {{2, 1, nullptr}});
  EXPECT_TRUE(Find(100, stone, stone, stone).empty());
  EXPECT_TRUE(Find(100, nullptr, nullptr, nullptr).empty());
  // A null between two ingredients is passed over and does not end the search, so the moss in the
  // last place still counts.
  EXPECT_EQ(Find(100, stone, nullptr, moss).size(), 1u);
  // The moss meets this condition too, so the count would rise to 2 if the search did not look up
  // the product. MakePotion has no such way out and stops with a fatal error.
  SAlchemyRecipe& missing = Recipe("base_potiongone", {{2, 1, nullptr}});
  EXPECT_EQ(Find(100, moss).size(), 1u) << "a recipe whose product is gone is skipped";
  EXPECT_FATAL_DETAIL(game->alchemy.MakePotion(missing, 50), OrvaneTest::FatalHead("Objects/SAlchemy", 242),
                      "Recipe \"base_potiongone\" makes \"base_potiongone\", which no world has");
}

// Brewed values are base + per skill * skill / 100. At skill 50 the strength is 5 + 20 * 50 / 100
// = 15 and the duration 30 + 100 * 50 / 100 = 80. The potion has its own effect list, so the item
// type must keep its values.
TEST_F(Brewing, MakingSetsTheFirstEffectBySkill) {
  SAlchemyRecipe& fortify = Recipe("base_potionstrength", {{2, 1, nullptr}});
  fortify.strengthBase = 5;
  fortify.strengthPerSkill = 20;
  fortify.durationBase = 30;
  fortify.durationPerSkill = 100;
  std::unique_ptr<SItemEntry> potion = game->alchemy.MakePotion(fortify, 50);
  EXPECT_EQ(potion->type, strength);
  ASSERT_NE(potion->effects, nullptr);
  EXPECT_EQ(potion->effects->value, 44);
  EXPECT_EQ(potion->effects->entries[0]->strength, 15);
  EXPECT_EQ(potion->effects->entries[0]->duration, 80);
  EXPECT_EQ(potion->effects->entries[1]->strength, 3) << "only the first effect changes";
  EXPECT_EQ(strength->effects->entries[0]->strength, 1) << "the type keeps its own";

  // Resistances are stored as a percentage with 100 as the neutral point: a base of 20 at skill 0
  // gives 100 + 20 = 120.
  SAlchemyRecipe& resistance = Recipe("base_potionresist", {{15, 0, nullptr}});
  resistance.strengthBase = 20;
  resistance.durationBase = 7;
  potion = game->alchemy.MakePotion(resistance, 0);
  EXPECT_EQ(potion->effects->entries[0]->strength, 120) << "20 per cent";
  EXPECT_EQ(potion->effects->entries[0]->duration, 7);

  struct Case {
    uint8_t type;
    int strength;
    int duration;
  };
  // The product's effect type decides which numbers apply: 5 takes both, 3 and 57 take the
  // strength but get duration 0, 38 adds 100 like a resistance, and 12 and 1 end with 0 in both,
  // not with the product's own strength of 1.
  for (const Case& c :
       std::vector<Case>{{5, 20, 7}, {3, 20, 0}, {57, 20, 0}, {38, 120, 7}, {12, 0, 0}, {1, 0, 0}}) {
    // The type is changed on the product and not in the recipe, since brewing goes by the
    // product's first effect.
    resist->effects->entries[0]->type = c.type;
    potion = game->alchemy.MakePotion(resistance, 0);
    EXPECT_EQ(potion->effects->entries[0]->strength, c.strength) << int(c.type);
    EXPECT_EQ(potion->effects->entries[0]->duration, c.duration) << int(c.type);
  }
  resistance.strengthBase = 60000;  // beyond a 16-bit strength: held at its end
  // The loop leaves the type at 1, which would give strength 0, so it goes back to one that uses
  // the strength.
  resist->effects->entries[0]->type = 5;
  EXPECT_EQ(game->alchemy.MakePotion(resistance, 0)->effects->entries[0]->strength, 32767);

  // A product without effects is still brewed: the entry has the right type and no effect list.
  SItemType& plain = Ingredient("base_water", {});
  plain.itemClass = SItemType::kClassPotion;
  SAlchemyRecipe& water = Recipe("base_water", {});
  potion = game->alchemy.MakePotion(water, 50);
  EXPECT_EQ(potion->type, &plain);
  EXPECT_EQ(potion->effects, nullptr);
}

}  // namespace
