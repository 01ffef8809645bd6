/*
 * Drives the enchanting dialogs by calling their command and key handlers, then compares lists,
 * labels, gold, mana, charges and sounds. The choice dialog fills its list from the player's
 * inventory, and its OK opens the editor or the recharge dialog as its modal child, or shows a
 * message. The editor collects entries in a working list through one of two entry editors and
 * hands that list to the item when its OK succeeds. A closing dialog answers with a command
 * number; after Own the fixture's owner receives it, and owner.received keeps the number followed
 * by the sounds heard. Sounds therefore have to be cleared where a bare number is expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Dialogs/DrawnText.h"
#include "Dialogs/ExplorationDialogFixture.h"
#include "Dialogs/SDialogEnchant.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Objects/SNpcType.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Names = std::vector<std::string>;

// The values set up here make the tests' numbers work out: level 10 gives a limit of 30, below the
// sword's capacity of 40, and a price factor of 15 means 1.5 times the base price.
class EnchantingTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    for (const char* id :
         {"controls/general/background", "controls/inventory/moreup", "controls/inventory/moreupp",
          "controls/inventory/moredown", "controls/inventory/moredownp", "controls/general/stonebutton",
          "controls/general/stonebuttonp", "controls/inventory/arrowup10", "controls/inventory/arrowup10p",
          "controls/inventory/arrowdown10", "controls/inventory/arrowdown10p"})
      WritePicture(id, 4, 4);
    game->player.race = 2;
    // The effect types matter. TheWandAndScrollEntry needs type 1 to grow with the level and type
    // 12 not to, and a wand casting base_spellrechargewand is the one a recharge by spell refuses.
    Spell("base_spellspark", 1);
    Spell("base_spellrechargewand", 49);
    Spell("base_spellenchant", 12);
    sword = &Type(SItemType::kClassWeapon, 1, "base_sword", "Ep$e");
    sword->enchantCapacity = 40;
    enchanter.priceFactor = 15;
    enchanter.enchantLevel = 10;
    enchanter.displayName = "Mage";
    Own(choice);
  }

  // The reference is taken before the pointer moves into the table, because spell is null
  // afterwards; the object stays at its address, so the reference remains good. The base mana of 4
  // is the refund that CancellingASpellGivesItsManaBack expects.
  SSpell& Spell(const char* name, uint8_t effectType) {
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(name);
    spell->effects.entries.Add(Effect(effectType, 5, SEnchantment::kModeOnce));
    spell->baseMana = 4;
    spell->value = 60;
    SSpell& kept = *spell;
    game->spells.records.Add(std::move(spell));
    return kept;
  }
  // A wand or staff of ten charges casting the spell.
  SItemType& Wand(const char* name, uint8_t subclass, const char* spell) {
    SItemType& t = Type(SItemType::kClassMagicItem, subclass, name, name);
    t.effects = std::make_unique<SEnchantmentList>();
    // The strength of this effect is the full charge, while an item entry's value holds what is
    // left. An entry given with value 3 is thus described as 3/10 and filled to 10 by a recharge.
    t.effects->entries.Add(Effect(31, 10, SEnchantment::kModeOnUse, 0, spell));
    return t;
  }
  // Joins the visible lines and then the pending ones without a separator, so the result does not
  // depend on how much of the message has appeared. Expected texts of several lines run together.
  static std::string MessageText(const DialogText& text) {
    std::string out;
    for (const DialogText::Line& line : text.visibleLines) out += line.text;
    for (const DialogText::Line& line : text.pendingLines) out += line.text;
    return out;
  }
  // "available/capacity" in the font's number glyphs, as the editor shows it.
  static std::string Figures(const char* text) {
    // UseNumberGlyphs changes the string in place, so the literal is copied first.
    std::string figures = text;
    NumberText::UseNumberGlyphs(figures);
    return figures;
  }
  // A row's value is an index into the inventory. The result therefore names entries by the order
  // of the Give calls and also pins the order of the rows.
  Names Rows() const {
    Names rows;
    for (const SListBoxItem& row : choice.itemList.rows) rows.push_back(std::to_string(row.value));
    return rows;
  }
  // Compares addresses, since two entries can share one type, as the two swords below do. An item
  // that is not listed leaves the selection as it was, yet the list command is still sent.
  void Select(const SItemEntry& item) {
    for (size_t i = 0; i < choice.itemList.rows.size(); ++i)
      if (game->player.inventory.entries[choice.itemList.rows[i].value] == &item)
        choice.itemList.SetSelection(int32_t(i));
    choice.OnCommand(SDialogEnchantItem::kCommandList);
  }

  SItemType* sword = nullptr;
  SNpcType enchanter;
  SDialogEnchantItem choice;
};

TEST_F(EnchantingTest, TheListOfEachOpening) {
  SItemType& flagged = Type(SItemType::kClassWeapon, 1, "flagged", "Marqu$e");
  flagged.enchantCapacity = 40;
  // The class, subclass and capacity match the plain sword's, so this flag is what keeps the item
  // out of the lists.
  flagged.flags = 0x10;
  SItemType& scroll = Type(SItemType::kClassMagicItem, SItemType::kMagicBlankScroll, "blank", "Vierge");
  scroll.enchantCapacity = 20;
  SItemType& wand = Wand("wand", SItemType::kMagicWand, "base_spellspark");
  SItemType& staff = Wand("staff", SItemType::kMagicEmptyWand, "base_spellspark");
  SItemType& ring = Type(SItemType::kClassAccessory, 1, "ring", "Anneau");  // no capacity

  // The order of these calls fixes each entry's inventory index. The second argument becomes the
  // entry's value, which for a wand is its remaining charges.
  Give(*sword, 1000);                          // 0: fresh
  SItemEntry& enchanted = Give(*sword, 1000);  // 1: has its own effects
  enchanted.effects = std::make_unique<SEnchantmentList>();
  enchanted.effects->entries.Add(Effect(4, 2));
  Give(wand, 3);     // 2: below full
  Give(wand, 10);    // 3: full
  Give(staff, 0);    // 4: below full
  Give(scroll, 0);   // 5: blank scroll
  Give(flagged, 0);  // 6
  Give(ring, 0);     // 7

  struct Case {
    SNpcType* npc;
    int power;
    bool recharge;
    Names rows;
    const char* limitLine;
  };
  // An enchanter offers both services, so his list has the fresh sword, the blank scroll and the
  // two casters below full. Enchanting by spell drops the casters, and recharging keeps just them.
  // Entry 1 is missing because it has effects of its own, 3 because it is full, 6 because of its
  // flag and 7 because it has no capacity.
  const Case cases[] = {
      {&enchanter, 0, false, {"0", "2", "4", "5"}, "Mage peut augmenter l'enchantement jusqu'# 30."},
      {nullptr, 10, false, {"0", "5"}, "Vous pouvez enchanter les objets jusqu'# 30."},
      {nullptr, 0, true, {"2", "4"}, ""},
  };
  // The recharge case has to follow the others: it opens with no enchanter and power 0, so the
  // limit of 30 it is checked for is left from an earlier opening. That 30 is 3 x 10, from the
  // enchanter's level in the first case and from the power in the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limitLine);
    choice.Open(c.npc, c.power, c.recharge);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(choice.limitLabel.text, c.limitLine);
    EXPECT_EQ(choice.limit, 30) << "3 x the level or the power; a recharge keeps the last";
    EXPECT_EQ(choice.itemList.selection, 0);
    EXPECT_EQ(choice.titleLabel.text, c.recharge ? "Recharge" : "Enchantement");
  }
  // The description: capacity for an item, charges for a wand below full.
  choice.Open(&enchanter, 0, false);
  // Stops the test if there is no page, since pages[0] below would read past the end of an empty
  // vector.
  ASSERT_FALSE(choice.descriptionPanel.pages.empty());
  EXPECT_NE(choice.descriptionPanel.pages[0].find("Capacit$ : 40"), std::string::npos);
  Select(*game->player.inventory.entries[2]);
  ASSERT_FALSE(choice.descriptionPanel.pages.empty());
  EXPECT_NE(choice.descriptionPanel.pages[0].find("(3/10}charges)"), std::string::npos);
}

// Follows the state of the choice dialog: 0 while the player chooses, 1 while the editor is open,
// 2 for a refusal that returns to the list and 3 for a message that ends the dialog.
TEST_F(EnchantingTest, ChoosingRoutesToTheEditorTheRechargeOrASpellRecharge) {
  SItemType& wand = Wand("wand", SItemType::kMagicWand, "base_spellspark");
  SItemType& odd = Wand("odd", SItemType::kMagicWand, "base_spellrechargewand");
  SItemType& scroll = Type(SItemType::kClassMagicItem, SItemType::kMagicBlankScroll, "blank", "Vierge");
  scroll.enchantCapacity = 20;
  SItemEntry& blade = Give(*sword, 1000);
  SItemEntry& sparks = Give(wand, 3);
  SItemEntry& recharger = Give(odd, 1);
  SItemEntry& blank = Give(scroll, 0);

  choice.Open(&enchanter, 0, false);
  Select(blade);
  choice.OnCommand(SDialogEnchantItem::kCommandOk);
  EXPECT_EQ(choice.state, 1);
  EXPECT_EQ(choice.modalChild, &choice.editor);
  EXPECT_EQ(choice.editor.capacity, 30) << "the limit caps the capacity of 40";
  EXPECT_EQ(choice.editor.available, 30);
  // The editor is not passed to Own here, so its answer goes to the choice dialog, which drops the
  // child and returns to state 0 without answering its own owner.
  choice.editor.OnCommand(SDialogEnchant::kCommandCancel);
  EXPECT_EQ(choice.state, 0);
  EXPECT_EQ(choice.modalChild, nullptr);
  EXPECT_TRUE(owner.received.empty()) << "an enchanter's choice stays open";

  Select(sparks);
  choice.OnCommand(SDialogEnchantItem::kCommandOk);
  EXPECT_EQ(choice.modalChild, &choice.rechargeDialog);
  choice.rechargeDialog.OnCommand(SDialogEnchantRechargeWand::kCommandCancel);

  // A blank scroll while no spell is known: a refusal, and the choice stays.
  Select(blank);
  choice.OnCommand(SDialogEnchantItem::kCommandOk);
  EXPECT_EQ(choice.state, 2);
  EXPECT_EQ(MessageText(choice.messageText), SDialogEnchantItem::kNoSpellMessage);
  // Command 1 dismisses the message. From state 2 it leads back to the choice; from state 3, in
  // the loop below, it sends the closing answer.
  choice.OnCommand(1);
  EXPECT_EQ(choice.state, 0);

  // The recharge spell fills a wand for nothing and closes; a recharge spell's wand is refused.
  struct Case {
    SItemEntry* item;
    uint16_t after;
    const char* message;
  };
  // The spark wand still holds 3 charges because its recharge was cancelled above, so reaching 10
  // is the work of this opening. The second wand has 1 of 10 charges and is listed, but the spell
  // it casts makes the dialog refuse it, and the charge stays at 1.
  for (const Case& c : {Case{&sparks, 10, SDialogEnchantItem::kRechargedMessage},
                        Case{&recharger, 1, SDialogEnchantItem::kCannotRechargeMessage}}) {
    owner.received.clear();
    // A known amount lets the last check show that a recharge by spell costs no gold.
    game->player.gold = 50;
    choice.Open(nullptr, 0, true);
    Select(*c.item);
    choice.OnCommand(SDialogEnchantItem::kCommandOk);
    EXPECT_EQ(c.item->value, c.after);
    EXPECT_EQ(choice.state, 3);
    EXPECT_EQ(MessageText(choice.messageText), c.message);
    // Drops the sounds made so far, so that the answer is recorded as the bare number.
    ClearSounds();
    choice.OnCommand(1);
    EXPECT_EQ(owner.received, (Names{"279"}));
    EXPECT_EQ(game->player.gold, 50u);
  }
}

// A refund needs a cast that was paid with mana and a spell that can still be found by name. It
// returns the base mana and takes back one point of practice.
TEST_F(EnchantingTest, CancellingASpellGivesItsManaBack) {
  Give(*sword, 1000);
  const int maxMana = game->player.GetMaxMana();
  // Mana is set to 0 in each case, so the maximum must leave room for a refund of 4.
  ASSERT_GE(maxMana, 4);
  // Looked up before the loop, because the last case renames the spell and Find would no longer
  // match it. The practice checks are skipped when the skill is below 1.
  const int skill = game->spells.GetCategorySkill(game->spells.Find("base_spellenchant")->school);
  struct Case {
    uint8_t paidWithMana;
    uint16_t practice;
    bool spellExists;
    int manaBack;
    uint16_t practiceAfter;
  };
  // Paid with mana, 4 mana return and practice 3 becomes 2; practice 0 stays 0 instead of wrapping
  // round. A cast not paid with mana changes nothing, and neither does a spell that was renamed.
  // The renaming case must stay last, as the name is not put back.
  for (const Case& c :
       {Case{1, 3, true, 4, 2}, Case{1, 0, true, 4, 0}, Case{0, 3, true, 0, 3}, Case{1, 3, false, 0, 3}}) {
    SCOPED_TRACE(std::to_string(c.paidWithMana) + " " + std::to_string(c.practice));
    owner.received.clear();
    if (!c.spellExists) game->spells.Find("base_spellenchant")->name.SetName("renamed");
    game->lastCastPaidWithMana = c.paidWithMana;
    game->player.mana = 0;
    if (skill >= 1) game->player.practice[skill] = c.practice;
    choice.Open(nullptr, 10, false);
    // OK in the editor with nothing chosen acts as its Cancel: the choice stays, then its Cancel refunds.
    choice.OnCommand(SDialogEnchantItem::kCommandOk);
    ASSERT_EQ(choice.modalChild, &choice.editor);
    choice.editor.OnCommand(SDialogEnchant::kCommandOk);
    EXPECT_TRUE(owner.received.empty());
    EXPECT_EQ(choice.state, 0);
    choice.OnKeyDown(10);
    EXPECT_EQ(owner.received, (Names{"279 second"}));
    EXPECT_EQ(game->player.mana, c.manaBack);
    if (skill >= 1) {
      EXPECT_EQ(game->player.practice[skill], c.practiceAfter);
    }
  }
}

TEST_F(EnchantingTest, TheEditorCountsCapacityAndPrice) {
  // A capacity of 12 is below the limit of 30 passed to Open, so the item's own capacity counts
  // and small entries can overrun it.
  sword->enchantCapacity = 12;
  SItemEntry& blade = Give(*sword, 1000);
  SDialogEnchant& editor = choice.editor;
  // This test opens the editor without going through the choice, so the editor needs the owner for
  // itself.
  Own(editor);
  editor.Open(&enchanter, &blade, 30);
  EXPECT_EQ(editor.available, 12);

  // Add through the constant and strike editor: a first entry of 5 points leaves 7.
  editor.OnCommand(SDialogEnchant::kCommandAdd);
  ASSERT_EQ(editor.modalChild, &editor.otherEditor);
  EXPECT_EQ(editor.otherEditor.availablePoints, 12);
  editor.otherEditor.working->type = 4;
  editor.otherEditor.working->strength = 4;  // 16 / 3 = 5 points
  // Command 25 is the entry editor's OK and 26, used further down, its Cancel. On 25 the entry
  // joins the working list and the points are recounted: 12 - 5 = 7.
  editor.otherEditor.OnCommand(25);
  EXPECT_EQ(editor.state, 0);
  EXPECT_EQ(editor.available, 7);
  EXPECT_EQ(editor.capacityLabel.text, Figures("7/12"));
  // A second of 8 points goes over: -1 of 12, and OK refuses.
  editor.OnCommand(SDialogEnchant::kCommandAdd);
  editor.otherEditor.working->type = 4;
  editor.otherEditor.working->strength = 5;  // 25 / 3 = 8 points
  editor.otherEditor.OnCommand(25);
  // An entry that overruns the capacity is still accepted, 7 - 8 = -1; the refusal comes when the
  // whole list is confirmed.
  EXPECT_EQ(editor.available, -1);
  EXPECT_EQ(editor.capacityLabel.text, Figures("-1/12"));
  // Gold is checked before capacity, so there must be plenty of it for the capacity message to
  // appear.
  game->player.gold = 100000;
  editor.OnCommand(SDialogEnchant::kCommandOk);
  EXPECT_EQ(editor.state, 2);
  EXPECT_EQ(MessageText(editor.messageText), SDialogEnchant::kOverCapacityMessage);
  editor.OnCommand(1);
  EXPECT_EQ(blade.effects, nullptr);

  // Modify frees the entry's points while it is edited; Cancel puts it back at its place.
  const SEnchantment* first = editor.working->entries[0];
  editor.enchantmentList.SetSelection(0);
  editor.OnCommand(SDialogEnchant::kCommandModify);
  // Modify takes the entry out of the list, which returns its 5 points: -1 + 5 = 4 are offered to
  // the entry editor.
  EXPECT_EQ(editor.working->entries.Size(), 1);
  EXPECT_EQ(editor.otherEditor.availablePoints, 4);
  editor.otherEditor.OnCommand(26);
  ASSERT_EQ(editor.working->entries.Size(), 2);
  // Comparing pointers shows that the same object came back at index 0, not a copy of it.
  EXPECT_EQ(editor.working->entries[0], first);
  EXPECT_EQ(editor.available, -1);
  editor.enchantmentList.SetSelection(1);
  editor.OnCommand(SDialogEnchant::kCommandRemove);
  EXPECT_EQ(editor.available, 7);

  // The refusals in order: gold, then capacity, then the two exclusive effects.
  editor.working->entries.Add(Effect(5, 0));
  editor.working->entries.Add(Effect(8, 0));
  // The last two entries went straight into the working list, past the editor's commands, so the
  // price has to be recalculated by hand.
  editor.UpdatePrice();
  // One coin short gives the gold message although the effects clash as well. With exactly the
  // price the gold check passes, and the clash of types 5 and 8 is what remains to refuse.
  game->player.gold = uint32_t(editor.price - 1);
  editor.OnCommand(SDialogEnchant::kCommandOk);
  EXPECT_EQ(MessageText(editor.messageText), SDialogEnchant::kNoGoldMessage);
  editor.OnCommand(1);
  game->player.gold = uint32_t(editor.price);
  editor.OnCommand(SDialogEnchant::kCommandOk);
  EXPECT_EQ(MessageText(editor.messageText), SDialogEnchant::kExclusiveMessage);
  editor.OnCommand(1);
  EXPECT_EQ(blade.effects, nullptr);
}

TEST_F(EnchantingTest, ThePriceIsPaidAndTheListHandedOver) {
  // A high capacity and limit keep the capacity check out of the way of the large first entry.
  sword->enchantCapacity = 400;
  SItemEntry& blade = Give(*sword, 1000);
  SDialogEnchant& editor = choice.editor;
  Own(editor);
  editor.Open(&enchanter, &blade, 300);
  // 1296 / 4 + 36 / 4 = 333 gold, times 15 tenths.
  editor.working->entries.Add(Effect(3, 36));
  editor.working->entries.Add(Effect(3, 6));
  editor.UpdatePrice();
  // 333 * 15 / 10 is 499.5, and the fraction is dropped.
  EXPECT_EQ(editor.price, 499);
  game->player.gold = 499;
  editor.OnCommand(SDialogEnchant::kCommandOk);
  EXPECT_EQ(editor.state, 3);
  EXPECT_EQ(game->player.gold, 0u);
  ASSERT_NE(blade.effects, nullptr);
  EXPECT_EQ(blade.effects->entries.Size(), 2);
  // The working list itself moves to the item, so the editor holds none afterwards.
  EXPECT_EQ(editor.working, nullptr);
  EXPECT_EQ(MessageText(editor.messageText), "L'enchantement a r$ussi.Vous payez 499\t.");
  ClearSounds();
  // The answer waits until the message is dismissed, although gold and effects have already
  // changed hands.
  editor.OnCommand(1);
  EXPECT_EQ(owner.received, (Names{"25"}));

  // The limit caps the capacity.
  sword->enchantCapacity = 40;
  SItemEntry& other = Give(*sword, 1000);
  // A new entry is used because the first one now has effects. Without an enchanter the smaller of
  // 40 and 30 still sets the points.
  editor.Open(nullptr, &other, 30);
  EXPECT_EQ(editor.capacity, 30);
  EXPECT_EQ(editor.available, 30);
  EXPECT_EQ(editor.capacityLabel.text, Figures("30/30"));
  EXPECT_FALSE(editor.priceLabel.state & SCtrl::kVisible) << "no price without an enchanter";
  // OK on an empty list answers as Cancel.
  owner.received.clear();
  editor.OnCommand(SDialogEnchant::kCommandOk);
  EXPECT_EQ(owner.received, (Names{"26 second"}));
  EXPECT_EQ(other.effects, nullptr);
}

TEST_F(EnchantingTest, AWandHoldsOneSpellAndTakesItsCharges) {
  SItemType& empty = Type(SItemType::kClassMagicItem, SItemType::kMagicWand, "emptywand", "Baguette");
  empty.enchantCapacity = 400;
  SItemEntry& wand = Give(empty, 0);
  SDialogEnchant& editor = choice.editor;
  Own(editor);
  editor.Open(nullptr, &wand, 300);
  // The context kind decides which entry editor Add opens: a wand gets wandScrollEditor where the
  // sword got otherEditor.
  ASSERT_EQ(editor.contextKind, SEnchantment::kWand);
  editor.OnCommand(SDialogEnchant::kCommandAdd);
  ASSERT_EQ(editor.modalChild, &editor.wandScrollEditor);
  // OK without a spell is a Cancel.
  editor.wandScrollEditor.OnCommand(25);
  EXPECT_TRUE(editor.working->entries.Empty());
  editor.OnCommand(SDialogEnchant::kCommandAdd);
  // The player knows no spell in this test, so the entry is filled in by hand. Its strength is the
  // number of charges.
  editor.wandScrollEditor.working->type = 31;
  editor.wandScrollEditor.working->mode = SEnchantment::kModeOnUse;
  editor.wandScrollEditor.working->SetOwnedName("base_spellspark");
  editor.wandScrollEditor.working->strength = 7;
  editor.wandScrollEditor.OnCommand(25);
  ASSERT_EQ(editor.working->entries.Size(), 1);
  editor.OnCommand(SDialogEnchant::kCommandAdd);
  EXPECT_EQ(editor.state, 2);
  EXPECT_EQ(MessageText(editor.messageText), SDialogEnchant::kOneWandSpellMessage);
  editor.OnCommand(1);
  editor.OnCommand(SDialogEnchant::kCommandOk);
  // The strength of the entry becomes the item's charges, so the value goes from 0 to 7.
  EXPECT_EQ(wand.value, 7);
  ASSERT_NE(wand.effects, nullptr);
  EXPECT_STREQ(wand.effects->entries[0]->name, "base_spellspark");
}

TEST_F(EnchantingTest, TheWandAndScrollEntry) {
  SSpell& spark = *game->spells.Find("base_spellspark");   // its effect grows with the level
  SSpell& flat = *game->spells.Find("base_spellenchant");  // its effect does not
  // The level row is checked by switching between a spell that scales and one that does not, so
  // both premises are confirmed first.
  ASSERT_TRUE(spark.ScalesWithLevel());
  ASSERT_FALSE(flat.ScalesWithLevel());
  game->player.spellsBySchool[0].push_back(&spark);
  game->player.spellsBySchool[2].push_back(&flat);
  SDialogEnchantEntryWandScroll& entry = choice.editor.wandScrollEditor;
  Own(entry);
  auto visible = [](const SCtrl& c) { return (c.state & SCtrl::kVisible) != 0; };

  SEnchantment fresh;
  // The last argument is false for a wand and true for a scroll. A fresh entry is filled with the
  // first known spell and with 1, the lowest charge and level.
  entry.Open(&fresh, 50, nullptr, false);
  EXPECT_EQ(entry.working->strength, 1);
  EXPECT_EQ(entry.working->strengthPerLevel, 1);
  EXPECT_EQ(entry.working->type, 31);
  EXPECT_STREQ(entry.working->name, "base_spellspark");
  EXPECT_TRUE(visible(entry.chargeRow.frame));
  EXPECT_TRUE(visible(entry.levelRow.frame));
  EXPECT_FALSE(visible(entry.levelRow.down));

  // Charges: +10 from 95 stops at 100 and hides the raising buttons; -10 from 10 gives 1.
  struct Step {
    int from, command, to;
  };
  for (const Step& s : {Step{95, SDialogEnchantEntryWandScroll::kCommandChargeUpTen, 100},
                        Step{10, SDialogEnchantEntryWandScroll::kCommandChargeDownTen, 1},
                        Step{2, SDialogEnchantEntryWandScroll::kCommandChargeDown, 1},
                        Step{99, SDialogEnchantEntryWandScroll::kCommandChargeUp, 100}}) {
    // Written directly so that the step starts from a chosen number; the command then keeps the
    // result within 1 to 100 and updates the buttons.
    entry.working->strength = int16_t(s.from);
    entry.OnCommand(s.command);
    EXPECT_EQ(entry.working->strength, s.to) << s.from;
    EXPECT_EQ(visible(entry.chargeRow.upTen), s.to < 100) << s.from;
    EXPECT_EQ(visible(entry.chargeRow.downTen), s.to >= 2) << s.from;
  }
  // The level has the same range: 95 + 10 stops at 100, 90 + 10 reaches it exactly, 11 - 10 gives
  // 1, and 10 - 10 would be 0 and is raised to 1.
  for (const Step& s : {Step{95, SDialogEnchantEntryWandScroll::kCommandLevelUpTen, 100},
                        Step{90, SDialogEnchantEntryWandScroll::kCommandLevelUpTen, 100},
                        Step{11, SDialogEnchantEntryWandScroll::kCommandLevelDownTen, 1},
                        Step{10, SDialogEnchantEntryWandScroll::kCommandLevelDownTen, 1}}) {
    entry.working->strengthPerLevel = int16_t(s.from);
    entry.OnCommand(s.command);
    EXPECT_EQ(entry.working->strengthPerLevel, s.to) << s.from;
  }
  entry.working->strengthPerLevel = 40;
  entry.OnCommand(SDialogEnchantEntryWandScroll::kCommandLevelUp);
  EXPECT_EQ(entry.working->strengthPerLevel, 41);

  // The flat spell hides the level row; back on the spark it shows with the level kept.
  ClearSounds();
  entry.spellList.SetSelection(1);
  entry.OnCommand(SDialogEnchantEntryWandScroll::kCommandSpell);
  // Reading the sounds also clears them, or the next check would find this one again.
  EXPECT_EQ(Heard(), "first");
  EXPECT_STREQ(entry.working->name, "base_spellenchant");
  EXPECT_FALSE(visible(entry.levelRow.frame));
  EXPECT_FALSE(visible(entry.levelRow.up));
  entry.OnCommand(SDialogEnchantEntryWandScroll::kCommandSpell);
  EXPECT_EQ(Heard(), "") << "the same spell again plays nothing";
  entry.spellList.SetSelection(0);
  entry.OnCommand(SDialogEnchantEntryWandScroll::kCommandSpell);
  EXPECT_TRUE(visible(entry.levelRow.frame));
  EXPECT_EQ(entry.working->strengthPerLevel, 41);
  entry.OnCommand(25);
  // The first sound comes from choosing the spark again and the second from the OK.
  EXPECT_EQ(owner.received.back(), "25 first second");

  // A scroll has no charge row and keeps its value; a spell no longer known falls back to the first.
  SEnchantment old;
  old.strength = 3;
  old.SetOwnedName("base_spellgone");
  entry.Open(&old, 50, nullptr, true);
  EXPECT_FALSE(visible(entry.chargeRow.frame));
  EXPECT_STREQ(entry.working->name, "base_spellspark");
  entry.OnCommand(SDialogEnchantEntryWandScroll::kCommandChargeUpTen);
  EXPECT_EQ(entry.working->strength, 3);

  // Without a known spell OK answers as Cancel.
  game->player.spellsBySchool[0].clear();
  game->player.spellsBySchool[2].clear();
  entry.Open(&fresh, 50, nullptr, false);
  ClearSounds();
  entry.OnCommand(25);
  EXPECT_EQ(owner.received.back(), "26 second");
}

// The refusals read as French once the font draws its code page's signs.
TEST_F(EnchantingTest, MessagesAreInTheFontsCodePage) {
  const auto drawn = OrvaneTest::DrawnText;
  const std::u32string cannot = U"Cette baguette ne peut pas \u00eatre recharg\u00e9e.";
  EXPECT_EQ(drawn(SDialogEnchantItem::kCannotRechargeMessage), cannot);
  EXPECT_EQ(drawn(SDialogEnchantRechargeWand::kRefusedMessage), cannot);
  EXPECT_EQ(drawn(SDialogEnchant::kExclusiveMessage),
            U"Ces deux effets ne peuvent pas \u00eatre combin\u00e9s.");
  SItemEntry& wand = Give(Wand("wand", SItemType::kMagicWand, "base_spellspark"), 3);
  choice.Open(&enchanter, 0, false);
  choice.rechargeDialog.Open(&enchanter, &wand);
  // The text has one byte per sign, so the first seven bytes are the label and the price after
  // them is left out.
  EXPECT_EQ(drawn(choice.rechargeDialog.costLabel.text.substr(0, 7)), U"Co\u00fbt : ");
}

TEST_F(EnchantingTest, Layouts) {
  Give(*sword, 1000);
  SItemEntry& wand = Give(Wand("wand", SItemType::kMagicWand, "base_spellspark"), 3);
  choice.Open(&enchanter, 0, false);
  // 380 and 135 centre a box of 1160 by 810 on a screen of 1920 by 1080; the editor's 335 and 80
  // do the same for 1250 by 920.
  EXPECT_EQ(Box(choice), Box(380, 135, 1160, 810));
  EXPECT_EQ(Box(choice.okButton), Box(380 + 476, 135 + 810 - kCorner - 96, 96, 76));
  choice.OnCommand(SDialogEnchantItem::kCommandOk);
  EXPECT_EQ(Box(choice.editor), Box(335, 80, 1250, 920));
  EXPECT_EQ(Box(choice.editor.okButton), Box(335 + 521, 80 + 920 - kCorner - 96, 96, 76));

  struct Screen {
    int32_t width, height;
  };
  const Screen landscape{1440, 1080}, portrait{1080, 1440}, narrow{810, 1440}, low{1440, 810};
  // Indexed by code - 21, so the order must follow the layout codes 21 to 30.
  const Screen screens[] = {portrait, landscape, landscape, portrait, landscape,
                            portrait, narrow,    low,       narrow,   low};
  for (int code = 21; code <= 30; ++code) {
    game->screenLayoutCode = code;
    game->logicalWidth = screens[code - 21].width;
    game->logicalHeight = screens[code - 21].height;
    // The editor has no Relayout call of its own in this loop; it is the choice's open child and
    // follows from here.
    choice.Relayout();
    if (code == 21) {
      SEnchantment fresh;
      choice.editor.wandScrollEditor.Open(&fresh, 10, nullptr, false);
      fresh.InitForItemKind(SEnchantment::kWeapon);
      choice.editor.otherEditor.Open(&fresh, 10, nullptr, SEnchantment::kWeapon);
      choice.rechargeDialog.Open(&enchanter, &wand);
    }
    choice.editor.wandScrollEditor.Relayout();
    choice.editor.otherEditor.Relayout();
    choice.rechargeDialog.Relayout();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (const SWindow* w :
         {static_cast<const SWindow*>(&choice), static_cast<const SWindow*>(&choice.editor),
          static_cast<const SWindow*>(&choice.editor.otherEditor),
          static_cast<const SWindow*>(&choice.editor.wandScrollEditor),
          static_cast<const SWindow*>(&choice.rechargeDialog)})
      for (const SCtrl* c : w->children) {
        EXPECT_GE(c->x, 0) << code << " " << Box(*c);
        EXPECT_GE(c->y, 0) << code << " " << Box(*c);
        EXPECT_LE(c->x + c->width, game->logicalWidth) << code << " " << Box(*c);
        EXPECT_LE(c->y + c->height, game->logicalHeight) << code << " " << Box(*c);
      }
  }
  // Codes just outside 19 to 30 must end in a fatal error. The checks name a source and a line, so
  // the numbers here have to follow when those sources change above that line.
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(choice.Layout(), "Dialogs/SDialogEnchantItem", 69);
    EXPECT_FATAL_AT(choice.editor.Layout(), "Dialogs/SDialogEnchant", 70);
    EXPECT_FATAL_AT(choice.editor.wandScrollEditor.Layout(), "Dialogs/SDialogEnchantEntryWandScroll", 83);
    EXPECT_FATAL_AT(choice.editor.otherEditor.Layout(), "Dialogs/SDialogEnchantEntryOther", 63);
    EXPECT_FATAL_AT(choice.rechargeDialog.Layout(), "Dialogs/SDialogEnchantRechargeWand", 63);
  }
}

}  // namespace
}  // namespace OrvaneTest
