/*
 * Checks how a player gains, loses, equips, wears out and trades items by calling SPlayer and
 * comparing inventory, slots, gold and message text with fixed results. The fixture sets up the
 * game and its player before each test; a test then registers item types, gives the player entries
 * of them and calls the method in question. Equipment slots point at entries held in the
 * inventory, so comparing pointers shows whether a stack was joined or which entry fills a slot.
 * Where a result is random, the checks list the values allowed for one try and put wide bounds on
 * the totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SEnchantment.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SItemTypes.h"
#include "Objects/TablesGame.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace {

// The world is a member of the fixture and the game merely points at it. The pointer can be set
// only after TablesGame::SetUp, which provides the game, and is cleared before the base teardown
// so that the game does not keep it beyond the fixture's life.
class PlayerItems : public OrvaneTest::TablesGame {
 protected:
  void SetUp() override {
    TablesGame::SetUp();
    game->attributes.Init(game.get());
    game->skills.Init(game.get());
    game->stateGame = std::make_unique<SStateGame>();
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    std::memcpy(world.id, "base", 4);
    game->currentWorld = &world;
    // Gold is zeroed after Reset, so the money checks start from a known sum whatever Reset
    // leaves.
    p().Reset();
    p().gold = 0;
  }
  void TearDown() override {
    game->currentWorld = nullptr;
    TablesGame::TearDown();
  }

  SPlayer& p() { return game->player; }

  // Returns a reference so that a test can fill in price, weight or effects after registration.
  // Tests keep using it after adding more types, so the table must not move its elements. Without
  // a shown name, messages fall back to the internal one, as in "You received (3) base_sword."
  SItemType& AddType(const char* name, uint8_t itemClass, uint8_t subclass, const char* shown = nullptr) {
    SItemType& type = AddItemType(name, itemClass, subclass);
    type.displayName = shown;
    return type;
  }

  SDungeonWorld world;
};

TEST_F(PlayerItems, ReceivingStacksAmmunitionAndCountsGold) {
  SItemType& arrows = AddType("base_arrows", 1, 11);
  AddType("base_sword", 1, 1);
  SItemType& coins = AddType("base_money_100", 10, 0);
  coins.price = 100;

  SItemEntry* stack = p().ReceiveItem("base_arrows", 1, false);
  ASSERT_NE(stack, nullptr);
  // The size of the first bundle is random, so only the growth from here on can be bounded.
  const int before = stack->value;
  EXPECT_EQ(p().ReceiveItem("base_arrows", 3, false), stack);
  EXPECT_EQ(p().inventory.Count(), 1);
  // Three bundles of 10 to 19 each.
  EXPECT_GE(stack->value - before, 30);
  EXPECT_LE(stack->value - before, 57);

  // Swords do not stack: three more entries beside the one arrow stack make 4.
  p().ReceiveItem("base_sword", 3, true);
  EXPECT_EQ(p().inventory.Count(), 4);
  EXPECT_EQ(p().CountItems("base_sword"), 3);
  EXPECT_EQ(p().message, "You received (3) base_sword.");

  // Money never becomes an inventory entry, so the result is null even on success: 2 coins at
  // price 100 add 200 gold.
  EXPECT_EQ(p().ReceiveItem("base_money_100", 2, false), nullptr);
  EXPECT_EQ(p().gold, 200u);
  EXPECT_EQ(p().inventory.Count(), 4);

  // Unknown names and counts below 1 give nothing.
  EXPECT_EQ(p().ReceiveItem("base_nothing", 1, true), nullptr);
  EXPECT_EQ(p().FindItem("base_sword", 0, true), nullptr);
  EXPECT_EQ(p().inventory.Count(), 4);

  // An entry from a pile: gold becomes gold, arrows join the stack.
  p().AddItemEntry(coins.CreateItem(-1));
  EXPECT_EQ(p().gold, 300u);
  std::unique_ptr<SItemEntry> more = arrows.CreateItem(-1);
  // A fixed size replaces the random one, so the merged total can be checked exactly. The entry is
  // then moved into the player and must not be used through this variable again.
  more->value = 12;
  const int held = stack->value;
  p().AddItemEntry(std::move(more));
  EXPECT_EQ(stack->value, held + 12);
  EXPECT_EQ(p().inventory.Count(), 4);
}

TEST_F(PlayerItems, RemovingNeedsEnoughAndUnequips) {
  AddType("base_potion_heal", 8, 0, "Healing");
  SItemType& sword = AddType("base_sword", 1, 1, "Sword");
  p().ReceiveItem("base_potion_heal", 1, false);
  // Cleared so that the empty text below proves the refused removal wrote nothing. Asking for 2
  // with 1 held takes none, rather than the one available.
  p().message.clear();
  p().RemoveItem("base_potion_heal", 2);
  EXPECT_EQ(p().CountItems("base_potion_heal"), 1);
  EXPECT_EQ(p().message, "");
  p().RemoveItem("base_potion_heal", 1);
  EXPECT_EQ(p().CountItems("base_potion_heal"), 0);
  EXPECT_EQ(p().message, "You lost the potion \"Healing\".");

  p().AddItems(&sword, 2);
  // The potion is gone, so the two swords sit at indices 0 and 1 and this is the second of them.
  SItemEntry* worn = p().GetInventoryEntry(1);
  p().Equip(worn, false, true);
  EXPECT_EQ(p().equipmentSetB[5], worn);
  // Destroying one of the two swords takes the worn one. Its slot in set B has to be emptied as
  // well, or it would keep pointing at an entry the inventory no longer holds.
  p().DestroyItems(&sword, 1);
  EXPECT_EQ(p().equipmentSetB[5], nullptr);
  EXPECT_EQ(p().inventory.Count(), 1);
  // One entry is left, so index 1 is out of range; that is a fatal error, not a null result.
  EXPECT_FATAL(p().GetInventoryEntry(1), OrvaneTest::FatalHead("Game/SPlayer", 144));

  SItemEntry* blunt = p().GetInventoryEntry(0);
  blunt->value = 0;
  p().DiscardIfEmpty(blunt);
  EXPECT_EQ(p().inventory.Count(), 0);
}

// Wording depends on the item class. Potions and wands put the name in quotes and gems use "of" in
// the plural, while a sword merely gets its count in brackets when there is more than one. Money
// shows its worth followed by a tab, as the gold messages do.
TEST_F(PlayerItems, ItemNamesForMessages) {
  SItemType& coins = AddType("c", 10, 0);
  coins.price = 100;
  SItemType& potion = AddType("p", 8, 0, "Healing");
  SItemType& wand = AddType("w", 9, 4, "Frost");
  SItemType& gem = AddType("g", 15, 0, "emerald");
  SItemType& sword = AddType("s", 1, 1, "Long Sword");
  struct Case {
    const SItemType* type;
    int count;
    const char* expected;
  } cases[] = {
      {&coins, 1, "100\t"},
      {&potion, 1, "the potion \"Healing\""},
      {&potion, 3, "3 potions \"Healing\""},
      {&wand, 2, "2 wands \"Frost\""},
      {&gem, 1, "emerald"},  // the article comes from the font's text rules
      {&gem, 4, "4 gems of emerald"},
      {&sword, 1, "Long Sword"},
      {&sword, 2, "(2) Long Sword"},
  };
  for (const Case& c : cases) {
    std::string text;
    p().FormatItemName(c.type, c.count, text);
    EXPECT_EQ(text, c.expected) << c.count;
  }
}

// Only slots 5 and 6, the weapon and shield hands, exist twice. Class 1 subclass 11 therefore
// lands in slot 12 of the first set even with both flags on, while a shield asked for set B goes
// to slot 6 there. For rings the off-hand flag picks 9 instead of 8.
TEST_F(PlayerItems, EquipBySlotTable) {
  struct Case {
    uint8_t itemClass;
    uint8_t subclass;
    bool offHand;
    bool setB;
    int slot;
    bool inSetB;
  } cases[] = {
      {1, 1, false, false, 5, false}, {1, 1, true, false, 6, false},    {1, 1, true, true, 6, true},
      {1, 11, true, true, 12, false}, {1, 13, false, false, 12, false}, {4, 2, true, false, 9, false},
      {4, 2, false, false, 8, false}, {4, 1, true, false, 3, false},    {2, 1, false, true, 6, true},
      {3, 1, false, false, 6, false}, {2, 2, false, false, 10, false},  {3, 3, false, false, 4, false},
      {2, 4, false, false, 1, false}, {3, 5, false, false, 13, false},  {2, 6, false, false, 11, false},
      {3, 7, false, false, 2, false}, {2, 8, false, false, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.itemClass) << "/" << int(c.subclass));
    // Emptied by hand because the fixture is shared by all rows; the entries of earlier rows stay
    // in the inventory but no longer fill a slot.
    for (int slot = 0; slot <= SPlayer::kEquipmentSlots; ++slot)
      p().equipment[slot] = p().equipmentSetB[slot] = nullptr;
    SItemType& type = AddType("t", c.itemClass, c.subclass);
    SItemEntry* entry = p().AddItems(&type, 1);
    p().Equip(entry, c.offHand, c.setB);
    // Counting both sets catches an item placed twice, which checking the expected slot alone
    // would miss.
    int filled = 0;
    for (int slot = 1; slot <= SPlayer::kEquipmentSlots; ++slot)
      filled += (p().equipment[slot] != nullptr) + (p().equipmentSetB[slot] != nullptr);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ((c.inSetB ? p().equipmentSetB : p().equipment)[c.slot], entry);
  }
  // Other classes are never placed.
  SItemType& potion = AddType("p", 8, 0);
  for (int slot = 0; slot <= SPlayer::kEquipmentSlots; ++slot)
    p().equipment[slot] = p().equipmentSetB[slot] = nullptr;
  p().Equip(p().AddItems(&potion, 1), false, false);
  for (int slot = 1; slot <= SPlayer::kEquipmentSlots; ++slot) EXPECT_EQ(p().equipment[slot], nullptr);
}

// Effects count only from slots in use. The ring gives 7 and the sword in the idle set nothing;
// swapping sets makes 107, taking off the ring leaves 100, and swapping back leaves 0.
TEST_F(PlayerItems, WornEffectsFollowEquipUnequipAndTheWeaponSet) {
  SItemType& ring = AddType("base_ring", 4, 2);
  ring.effects = std::make_unique<SEnchantmentList>();
  ring.effects->entries.Add(OrvaneTest::Effect(5, 7, SEnchantment::kModeWorn));
  SItemType& sword = AddType("base_sword", 1, 1);
  sword.effects = std::make_unique<SEnchantmentList>();
  sword.effects->entries.Add(OrvaneTest::Effect(5, 100, SEnchantment::kModeWorn));
  SItemEntry* worn = p().AddItems(&ring, 1);
  SItemEntry* blade = p().AddItems(&sword, 1);
  bool changed = false;
  p().Equip(worn, true, false);
  EXPECT_EQ(p().equipment[9], worn);
  EXPECT_EQ(p().equipment[8], nullptr);
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 7);
  p().Equip(blade, false, true);
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 7);
  p().SwapWeaponSet();
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 107);
  p().Unequip(worn);
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 100);
  p().SwapWeaponSet();
  EXPECT_EQ(p().GetEffectTotal(3, 0, nullptr, changed), 0);
}

TEST_F(PlayerItems, GoldStaysWithinItsBounds) {
  p().AddGold(50, true, true);
  EXPECT_EQ(p().gold, 50u);
  EXPECT_EQ(p().message, "You found 50\t.");
  // Taking 80 from 50 must stop at 0; gold is unsigned and would otherwise wrap to a huge sum.
  p().AddGold(-80, false, false);
  EXPECT_EQ(p().gold, 0u);
  // Still fits a signed 32-bit value, yet is twice the limit: the message below spends 999999995,
  // which is kMaxGold less 5, so the limit is 1000000000.
  p().AddGold(2000000000, false, false);
  EXPECT_EQ(p().gold, SPlayer::kMaxGold);
  p().RemoveGold(SPlayer::kMaxGold - 5, true);
  EXPECT_EQ(p().gold, 5u);
  EXPECT_EQ(p().message, "You spent 999999995\t.");
  p().RemoveGold(6, false);
  EXPECT_EQ(p().gold, 0u);
}

TEST_F(PlayerItems, WeightAndCapacity) {
  SItemType& arrows = AddType("a", 1, 11);
  arrows.weight = 150;
  SItemType& sword = AddType("s", 1, 1);
  sword.weight = 300;
  p().AddItems(&arrows, 3);
  p().AddItems(&sword, 2);
  EXPECT_EQ(p().GetInventoryWeight(), 150 + 600);  // a stack weighs once
  p().attributes[1] = 10;
  p().attributes[2] = 12;
  p().attributes[3] = 14;
  // Comes to (50 + 80) * 100 = 13000; attributes[3] counts twice as much as attributes[2].
  EXPECT_EQ(p().GetCarryCapacity(), (10 * 5 + (12 + 14 * 2) * 2) * 100);
}

TEST_F(PlayerItems, LockpicksWandsAndFood) {
  SItemType& pick = AddType("pick", 11, 2);
  pick.maxCondition = 100;
  SItemEntry* entry = p().AddItems(&pick, 1);
  // The limit for a pick is a tenth of its full condition: 9 of 100 is too worn, 10 still works.
  entry->value = 9;
  EXPECT_FALSE(p().HasUsableLockpick());
  entry->value = 10;
  EXPECT_TRUE(p().HasUsableLockpick());
  pick.maxCondition = 0;  // world data: counts as full
  EXPECT_TRUE(p().HasUsableLockpick());

  // The pick alone does not qualify. The wand does so only once its value has dropped, at 3 but
  // not at 5.
  EXPECT_FALSE(p().HasEnchantableItem());
  SItemType& wand = AddType("wand", 9, 4);
  wand.effects = std::make_unique<SEnchantmentList>();
  wand.effects->entries.Add(OrvaneTest::Effect(5, 5));
  SItemEntry* charged = p().AddItems(&wand, 1);
  charged->value = 5;
  EXPECT_FALSE(p().HasEnchantableItem());
  charged->value = 3;
  EXPECT_TRUE(p().HasEnchantableItem());

  // Only food for the undead: the living conjure nothing and never loop.
  SItemType& bones = AddType("bones", 14, 1);
  bones.flags = 8;
  SItemType& blood = AddType("blood", 14, 2);
  blood.flags = 8;
  p().race = 2;
  const int held = p().inventory.Count();
  p().CreateFood();
  EXPECT_EQ(p().inventory.Count(), held);
  // Race 1 is the undead one, so both flagged types now suit and one of each is made. The same two
  // entries stop counting when the race goes back to 2.
  p().race = 1;
  p().CreateFood();
  EXPECT_EQ(p().inventory.Count(), held + 2);
  EXPECT_TRUE(p().HasFoodAndWater());
  p().race = 2;
  EXPECT_FALSE(p().HasFoodAndWater());
  p().race = 1;
  p().ConsumeFoodAndWater();
  EXPECT_EQ(p().inventory.Count(), held);
}

TEST_F(PlayerItems, TradePriceAndOutfit) {
  p().attributes[5] = 14;
  p().skills[15] = 10;
  p().skills[17] = 10;
  EXPECT_EQ(p().GetTradePrice(100, true), 98);
  EXPECT_EQ(p().GetTradePrice(100, false), 102);
  // A cut of 2 per cent must not bring the price of a cheap item down to 0.
  EXPECT_EQ(p().GetTradePrice(1, true), 1);

  // Body armour of workmanship 10 at 60 per cent counts 7, twenty times.
  SItemType& armour = AddType("plate", 2, 3);
  armour.workmanship = 10;
  armour.maxCondition = 100;
  SItemEntry* worn = p().AddItems(&armour, 1);
  worn->value = 60;
  p().Equip(worn, false, false);
  bool changed = false;
  // Seven times twenty is 140, and a tenth of that gives 14. In full condition workmanship 10
  // counts whole, giving 20.
  EXPECT_EQ(p().GetOutfitRating(changed), 7 * 20 / 10);
  worn->value = 100;
  EXPECT_EQ(p().GetOutfitRating(changed), 20);
  EXPECT_STREQ(p().GetOutfitTitle(), "Shabby");
  struct Case {
    int workmanship;
    const char* title;
  } cases[] = {{5, "Ragged"},   {20, "Plain"},    {30, "Decent"},     {40, "Well dressed"},
               {45, "Elegant"}, {47, "Splendid"}, {48, "Magnificent"}};
  // Changing the type is enough, with no new entry or second Equip, because the title is worked
  // out from the worn item's type on each call. The neighbours 47 and 48 pin the step to the
  // highest title.
  for (const Case& c : cases) {
    armour.workmanship = uint8_t(c.workmanship);
    EXPECT_STREQ(p().GetOutfitTitle(), c.title) << c.workmanship;
  }
}

// ---- Combat

TEST_F(PlayerItems, ArmourGradedByTheArmourSkills) {
  p().attributes[2] = 5;  // dexterity adds 0
  SItemType& plate = AddType("plate", 2, 3);
  plate.armour = 20;
  p().Equip(p().AddItems(&plate, 1), false, false);
  // Skill 33 gives the plate's own 20, skill 66 half as much again, and 16 less than half.
  for (auto [skill, expected] : {std::pair{33, 20}, {66, 30}, {16, 9}}) {
    p().skills[6] = uint16_t(skill);
    bool changed = false;
    EXPECT_EQ(p().GetArmorClass(changed, 1), expected) << skill;
    EXPECT_FALSE(changed);
  }
}

// Skill 33 in skills[5] leaves the shield at its plain 10, so a result of 20 can only mean a
// block. A tripled 30 would fail the assertion inside the loop.
TEST_F(PlayerItems, BlockBelowThirtyOneNeverTriples) {
  p().attributes[2] = 5;
  p().skills[5] = 33;
  p().skills[1] = 25;
  SItemType& shield = AddType("shield", 3, 1);
  shield.armour = 10;
  p().Equip(p().AddItems(&shield, 1), false, false);
  int blocked = 0;
  for (int i = 0; i < 200; ++i) {
    const int32_t armour = p().TryShieldBlock(true);
    ASSERT_TRUE(armour == 10 || armour == 20) << armour;
    blocked += armour == 20;
  }
  EXPECT_GT(blocked, 20);
  EXPECT_LT(blocked, 100);
  // Each block adds one point of practice, up to 255; a try without a block adds none.
  EXPECT_EQ(p().practice[1], std::min(blocked, 255));
  EXPECT_EQ(p().TryShieldBlock(false), 10);
}

TEST_F(PlayerItems, FistsBowsAndOverload) {
  p().attributes[1] = 16;
  p().attributes[2] = 16;
  int32_t min = 0;
  int32_t max = 0;
  p().GetWeaponDamageRange(min, max, false);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 4);

  SItemType& bow = AddType("bow", 1, 9);
  bow.damageMin = 3;
  bow.damageMax = 6;
  p().attributes[2] = 40;
  SItemEntry* held = p().AddItems(&bow, 1);
  p().Equip(held, false, false);
  EXPECT_EQ(p().GetSecondaryWeapon(), nullptr);
  // The bow's own range at its present condition, taken without the player, so the differences
  // below are the bonus from attributes[2] alone.
  const SItemType::DamageRange plain = bow.GetDamageRange(held->value, false);
  p().GetWeaponDamageRange(min, max, false);
  EXPECT_EQ(min, plain.min + 4);
  EXPECT_EQ(max, plain.max + 5);

  SItemType& anvil = AddType("anvil", 13, 0);
  // By the capacity formula these attributes carry 16000 plus 400 for each point of attributes[3],
  // far below this weight. Being merely carried is enough to halve the damage, rounding down.
  anvil.weight = 60000;
  p().AddItems(&anvil, 1);
  int32_t halfMin = 0;
  int32_t halfMax = 0;
  p().GetWeaponDamageRange(halfMin, halfMax, false);
  EXPECT_EQ(halfMin, min / 2);
  EXPECT_EQ(halfMax, max / 2);
}

TEST_F(PlayerItems, AWornOutSwordBreaksButStaysCarried) {
  SItemType& sword = AddType("sword", 1, 1, "Sword");
  sword.maxCondition = 100;
  SItemEntry* blade = p().AddItems(&sword, 1);
  p().Equip(blade, false, false);
  p().DamageItem(blade, 90);
  EXPECT_EQ(blade->value, 10);
  EXPECT_EQ(p().equipment[5], blade);
  // From 10 to 9 of 100 crosses the breaking point, a tenth of full condition. Breaking empties
  // the slot but keeps the entry, so the pointer stays valid for the steps below.
  p().DamageItem(blade, 1);
  EXPECT_EQ(p().equipment[5], nullptr);
  EXPECT_EQ(p().inventory.Count(), 1);
  // Damage beyond what is left stops at 0 instead of going negative.
  p().DamageItem(blade, 5000);
  EXPECT_EQ(blade->value, 0);
  sword.maxCondition = 0;  // never breaks, no division
  p().Equip(blade, false, false);
  p().DamageItem(blade, 1);
  EXPECT_EQ(p().equipment[5], blade);
}

TEST_F(PlayerItems, PoisonAndResistedDrains) {
  p().health = 3;
  p().AddEffect(SPlayer::kSourceMonster, nullptr, -4, 0, 26, 0, nullptr);
  p().ApplyPoison();
  EXPECT_EQ(p().health, 3);  // a negative sum never heals
  // Effects from different sources add up: -4 and 9 make 5. That is more than the 3 health left,
  // which stops at 0.
  p().AddEffect(SPlayer::kSourceMonster, &p(), 9, 0, 26, 0, nullptr);
  EXPECT_EQ(p().GetPoisonDamage(), 5);
  p().ApplyPoison();
  EXPECT_EQ(p().health, 0);

  p().health = 50;
  p().AddEffect(SPlayer::kSourceUsed, nullptr, 100, 0, 22, 0, nullptr);  // resist magic
  int32_t part = 0;
  bool changed = false;
  // A resistance of 100 is capped at 80, so some drains still get through. The loop relies on this
  // figure, hence the assertion.
  ASSERT_EQ(p().GetMagicResistance(part, changed), 80);
  // Resisted drains take nothing and give the attacker nothing; the others take 20 less 80 %.
  int resisted = 0;
  for (int i = 0; i < 40; ++i) {
    const int before = p().health;
    const int32_t drained = p().TryDrainHealth(20);
    ASSERT_TRUE(drained == 0 || drained == 4) << drained;
    EXPECT_EQ(p().health, before - drained);
    resisted += drained == 0;
    // Refilled after each try so that the floor at 0 cannot shorten a later drain.
    p().health = 50;
  }
  // Both outcomes must occur in 40 tries, with the resisted ones in the majority.
  EXPECT_GT(resisted, 20);
  EXPECT_LT(resisted, 40);
}

TEST_F(PlayerItems, ArmourWearNeverTouchesRingsOrWeapons) {
  SItemType& boots = AddType("boots", 3, 6);
  SItemType& ring = AddType("ring", 4, 2);
  SItemType& sword = AddType("sword", 1, 1);
  SItemEntry* worn = p().AddItems(&boots, 1);
  SItemEntry* band = p().AddItems(&ring, 1);
  SItemEntry* blade = p().AddItems(&sword, 1);
  p().Equip(worn, false, false);
  p().Equip(band, false, false);
  p().Equip(blade, false, false);
  for (int direction : {-1, 0, 1, 2, 3}) {
    const int before = worn->value;
    // Starts as true so that the check proves the call itself writes false when no shield is worn.
    bool shieldWasHit = true;
    // The boots are the only armour worn, so each direction, including -1 and 3, has to end on
    // them with the full 3 points.
    p().WearArmorOnHit(3, direction, shieldWasHit);
    EXPECT_FALSE(shieldWasHit);
    EXPECT_EQ(worn->value, before - 3) << direction;
  }
  // Compared with a freshly made ring, since the test sets no starting value of its own; the sword
  // is expected to begin, and stay, at its full condition.
  EXPECT_EQ(band->value, ring.CreateItem(-1)->value);
  EXPECT_EQ(blade->value, sword.maxCondition);
}

}  // namespace
