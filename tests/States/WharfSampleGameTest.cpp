// The sample world's wharf as a person plays it: its kits teach and hand out what the tools of the
// pack and the travelling spells work on, and the captain's post sails back to the village.
#include <gtest/gtest.h>

#include <string>

#include "Controls/GameKey.h"
#include "Dialogs/SDialogAlchemy.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogMarkRecall.h"
#include "Dialogs/SDialogRepair.h"
#include "Dialogs/SDialogShipTravel.h"
#include "Dialogs/SDialogSpellbook.h"
#include "Game/SDungeonMap.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/SItemTypes.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

class WharfSampleGameTest : public SampleGameTest {
 protected:
  // Frames of 10 ms while the state is busy, message boxes read, at most `limit` ms.
  void Play(SStateGame& s, uint32_t limit = 3000) {
    for (uint32_t t = 0; t < limit && s.IsBusy(); t += 10) {
      Frame(10);
      if (s.activeDialog == &s.messageBox) s.OnKeyDown(kKeyUse);
    }
  }
  // Faces the kit or post at (x, 1) from the cell below it and uses it.
  void UseAt(SStateGame& s, int32_t x) {
    GoTo("base_wharf", x, 2, 0);
    s.OnKeyDown(kKeyUse);
    s.OnKeyUp(kKeyUse);
    Play(s);
  }
  int32_t Count(const char* name) { return game().player.CountItems(name); }
  SItemEntry* Find(const char* name) {
    const SItemType* type = game().itemTypes.FindType(name);
    const SItemList& pack = game().player.inventory;
    for (int i = 0; i < pack.Count(); ++i)
      if (pack.GetEntry(i)->type == type) return pack.GetEntry(i);
    return nullptr;
  }
  // Casts a known spell from the book's page of its school and plays the gesture out.
  void Cast(SStateGame& s, const char* spellName) {
    const SSpell* spell = game().spells.Find(spellName);
    ASSERT_NE(spell, nullptr) << spellName;
    Play(s);  // the creatures near answer the last cast first
    s.OpenSpellbook();
    ASSERT_EQ(s.activeDialog, &s.spellbookDialog);
    s.spellbookDialog.tab = spell->school;
    s.spellbookDialog.Fill();
    s.spellbookDialog.list.SelectByKey(spellName);
    ASSERT_EQ(s.spellbookDialog.GetChosenSpell(), spell);
    game().player.mana = 200;
    // The book's Cast button, as a click sends it.
    s.OnCommand(218);
    for (int i = 0; i < 300 && s.activeDialog == nullptr; ++i) Frame(10);
  }
};

// Each kit gives once; the second use finds it empty.
TEST_F(WharfSampleGameTest, TheKitsTeachAndHandOutOnce) {
  SStateGame& s = StartExploring();
  SPlayer& player = game().player;
  const int32_t repair = player.GetSkillValue(game().skills.FindByName("base_repair"));
  UseAt(s, 1);
  EXPECT_EQ(Count("base_mortar"), 1);
  EXPECT_EQ(Count("base_bloodmoss"), 3);
  EXPECT_EQ(Count("base_repairhammer"), 1);
  EXPECT_EQ(player.GetSkillValue(game().skills.FindByName("base_repair")), repair + 40);
  UseAt(s, 3);
  EXPECT_TRUE(player.KnowsSpell("base_spellenchant"));
  EXPECT_TRUE(player.KnowsSpell("base_spellrechargewand"));
  EXPECT_EQ(Count("base_longsword"), 1);
  EXPECT_EQ(Count("base_wandmissiles"), 1);
  UseAt(s, 5);
  EXPECT_TRUE(player.KnowsSpell("base_spellmark"));
  EXPECT_TRUE(player.KnowsSpell("base_spellrecall"));
  UseAt(s, 1);
  UseAt(s, 3);
  EXPECT_EQ(Count("base_mortar"), 1) << "taken once";
  EXPECT_EQ(Count("base_longsword"), 1);
}

// The captain's post opens the voyage with its text; continuing lands the player on the village
// square's entry.
TEST_F(WharfSampleGameTest, TheCaptainSailsBackToTheVillage) {
  SStateGame& s = StartExploring();
  GoTo("base_wharf", 7, 2, 0);
  s.OnKeyDown(kKeyUse);
  s.OnKeyUp(kKeyUse);
  for (int i = 0; i < 200 && s.activeDialog != &s.shipTravelDialog; ++i) Frame(10);
  ASSERT_EQ(s.activeDialog, &s.shipTravelDialog);
  EXPECT_NE(s.shipTravelDialog.textLabel.text.find("Captain Rell"), std::string::npos);
  s.shipTravelDialog.OnCommand(SDialogShipTravel::kCommandContinue);
  Play(s);
  ASSERT_NE(s.map, nullptr);
  EXPECT_EQ(s.map->name, "base_s0804");
  EXPECT_EQ(s.GetMapX(), 10);
  EXPECT_EQ(s.GetMapY(), 10);
}

// Mark in the village, walk down to the cellar, recall the slot: back on the marked cell.
TEST_F(WharfSampleGameTest, MarkInTheVillageAndRecallFromTheCellar) {
  SStateGame& s = StartExploring();
  UseAt(s, 5);
  GoTo("base_s0804", 12, 10, 1);
  Cast(s, "base_spellmark");
  ASSERT_EQ(s.activeDialog, &s.markRecallDialog);
  SDialogMarkRecall& marks = s.markRecallDialog;
  marks.list.SetSelection(0);
  marks.OnCommand(SDialogMarkRecall::kCommandOk);
  Play(s);
  ASSERT_NE(game().player.marks[0], nullptr);
  EXPECT_EQ(game().player.marks[0]->mapName, "base_s0804");

  GoTo("base_d1", 19, 8, 0);
  Cast(s, "base_spellrecall");
  ASSERT_EQ(s.activeDialog, &marks);
  marks.list.SetSelection(0);
  marks.OnCommand(SDialogMarkRecall::kCommandOk);
  Play(s);
  EXPECT_EQ(s.map->name, "base_s0804");
  EXPECT_EQ(s.GetMapX(), 12);
  EXPECT_EQ(s.GetMapY(), 10);
  EXPECT_EQ(s.facing / 90, 1);
}

// The crafter's kit makes a healing potion from two herbs and mends a worn sword.
TEST_F(WharfSampleGameTest, TheCraftersKitBrewsAndMends) {
  SStateGame& s = StartExploring();
  UseAt(s, 1);
  UseAt(s, 3);
  SGame& g = game();
  SStateInventory& inventory = *g.stateInventory;
  inventory.Open(true, nullptr, nullptr, nullptr);
  g.currentState = &inventory;
  inventory.itemGrid.SelectItem(Find("base_mortar"));
  inventory.OnCommand(SStateInventory::kCommandUse);
  ASSERT_EQ(inventory.modalChild, &inventory.alchemyDialog);
  SDialogAlchemy& alchemy = inventory.alchemyDialog;
  const int32_t bloodmoss = alchemy.FindIndexByType(g.itemTypes.FindType("base_bloodmoss"));
  ASSERT_GE(bloodmoss, 0);
  alchemy.slots = {bloodmoss, -1, -1};
  alchemy.RefreshPotionList();
  ASSERT_FALSE(alchemy.potionList.rows.empty()) << "bloodmoss heals";
  const int32_t potions = Count("base_phealstrong");
  alchemy.OnCommand(SDialogAlchemy::kCommandOk);
  EXPECT_EQ(Count("base_bloodmoss"), 2) << "used whatever the roll";
  EXPECT_LE(Count("base_phealstrong"), potions + 1);
  // The outcome's box, then the dialog, close on Cancel.
  for (int i = 0; i < 3 && inventory.modalChild != nullptr; ++i) inventory.OnKeyDown(10);
  ASSERT_EQ(inventory.modalChild, nullptr);

  SItemEntry* sword = Find("base_longsword");
  ASSERT_NE(sword, nullptr);
  const int32_t full = sword->type->maxCondition;
  sword->value = full * 40 / 100;
  inventory.itemGrid.SelectItem(Find("base_repairhammer"));
  inventory.OnCommand(SStateInventory::kCommandUse);
  ASSERT_EQ(inventory.modalChild, &inventory.repairDialog);
  SDialogRepair& repair = inventory.repairDialog;
  ASSERT_EQ(repair.itemList.rows.size(), 1u) << "the worn sword";
  for (int i = 0; i < 40 && !repair.itemList.rows.empty() && inventory.modalChild == &repair; ++i) {
    repair.itemList.SetSelection(0);
    repair.Repair();
  }
  EXPECT_EQ(sword->value, full) << "mended until its row leaves the list";
}

// The enchanting spell opens the item choice at three times its power, listing the kit's sword.
TEST_F(WharfSampleGameTest, TheEnchantingSpellOffersTheKitsSword) {
  SStateGame& s = StartExploring();
  UseAt(s, 3);
  Cast(s, "base_spellenchant");
  ASSERT_EQ(s.activeDialog, &s.enchantItemDialog);
  SDialogEnchantItem& choice = s.enchantItemDialog;
  EXPECT_EQ(choice.limit, 3 * choice.power);
  EXPECT_GT(choice.power, 0);
  bool sword = false;
  for (const auto& row : choice.itemList.rows)
    sword = sword || row.text.find("Long Sword") != std::string::npos;
  EXPECT_TRUE(sword);
}

// Cancelling the choice that a spell from the book opened gives the spell's mana back; the same
// choice opened by a wand's spell gives nothing back.
TEST_F(WharfSampleGameTest, CancellingABookSpellsChoiceGivesItsManaBack) {
  SStateGame& s = StartExploring();
  UseAt(s, 3);
  SPlayer& player = game().player;
  Cast(s, "base_spellenchant");
  ASSERT_EQ(s.activeDialog, &s.enchantItemDialog);
  EXPECT_LT(player.mana, 200);
  player.mana = 10;
  s.enchantItemDialog.OnCommand(SDialogEnchantItem::kCommandCancel);
  EXPECT_EQ(s.activeDialog, nullptr);
  EXPECT_EQ(player.mana, 10 + game().spells.Find("base_spellenchant")->GetManaCost(game()));

  // The wand of recharging casts the recharge spell from its own charges.
  SItemEntry* wand = Find("base_wandrecharging");
  ASSERT_NE(wand, nullptr);
  s.OpenSpellbook();
  s.spellbookDialog.tab = SDialogSpellbook::kWandTab;
  s.spellbookDialog.Fill();
  int index = 0;
  while (game().player.inventory.GetEntry(index) != wand) ++index;
  s.spellbookDialog.list.SelectByKey(std::to_string(index).c_str());
  ASSERT_EQ(s.spellbookDialog.GetChosenItem(), wand);
  s.OnCommand(218);
  for (int i = 0; i < 300 && s.activeDialog == nullptr; ++i) Frame(10);
  ASSERT_EQ(s.activeDialog, &s.enchantItemDialog);
  EXPECT_EQ(wand->value, 2);
  player.mana = 10;
  s.enchantItemDialog.OnCommand(SDialogEnchantItem::kCommandCancel);
  EXPECT_EQ(player.mana, 10) << "a wand's spell was not paid with mana";
}

// The recharge spell fills the wand of light and refuses the wand whose spell is the recharge spell.
TEST_F(WharfSampleGameTest, TheRechargeSpellFillsAWandButNotTheRechargingWand) {
  SStateGame& s = StartExploring();
  UseAt(s, 3);
  SItemEntry* light = Find("base_wandlight");
  SItemEntry* recharging = Find("base_wandrecharging");
  ASSERT_NE(light, nullptr);
  ASSERT_NE(recharging, nullptr);
  light->value = 1;
  recharging->value = 1;
  struct Case {
    SItemEntry* wand;
    uint16_t after;
    const char* message;
  };
  for (const Case& c : {Case{recharging, 1, SDialogEnchantItem::kCannotRechargeMessage},
                        Case{light, 5, SDialogEnchantItem::kRechargedMessage}}) {
    Cast(s, "base_spellrechargewand");
    ASSERT_EQ(s.activeDialog, &s.enchantItemDialog);
    SDialogEnchantItem& choice = s.enchantItemDialog;
    bool found = false;
    for (size_t i = 0; i < choice.itemList.rows.size(); ++i)
      if (game().player.inventory.GetEntry(choice.itemList.rows[i].value) == c.wand) {
        choice.itemList.SetSelection(int32_t(i));
        found = true;
      }
    ASSERT_TRUE(found) << "below full, so listed";
    choice.OnCommand(SDialogEnchantItem::kCommandList);
    choice.OnCommand(SDialogEnchantItem::kCommandOk);
    EXPECT_EQ(c.wand->value, c.after);
    ASSERT_EQ(choice.modalChild, &choice.messageBox);
    std::string shown;
    for (const auto& line : choice.messageText.visibleLines) shown += line.text;
    for (const auto& line : choice.messageText.pendingLines) shown += line.text;
    EXPECT_EQ(shown, c.message);
    choice.OnCommand(1);
    EXPECT_EQ(s.activeDialog, nullptr) << "the spent spell's choice closes";
  }
}

}  // namespace
}  // namespace OrvaneTest
