/*
 * Takes the wand recharge dialog from the quoted price to the closing message. Opening works out
 * the price, OK either recharges, refuses or reports too little gold, and command 1 dismisses the
 * message. State 0 waits for an answer, state 1 shows the shortage and returns to 0, and state 2
 * shows a final result whose dismissal sends 25 to the owner. The wand's charges and the player's
 * gold are checked around each step.
 */
#include "Dialogs/SDialogEnchantRechargeWand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialogs/ExplorationDialogFixture.h"
#include "Objects/SNpcType.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "Objects/TablesGame.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SDialogEnchantRechargeWandTest : public ExplorationDialogFixture {
 protected:
  void SetUp() override {
    ExplorationDialogFixture::SetUp();
    WritePicture("controls/general/background", 4, 4);
    // The first spell is an ordinary one. The second differs in its effect type, 49, which is what
    // makes a wand casting it refused.
    Spell("base_spellspark", 1);
    Spell("base_spellrecharge", 49);
    wand = &Wand("base_wandspark", "base_spellspark");
    // The factor counts in tenths, so 12 asks 1.2 times the worth of the charges.
    enchanter.priceFactor = 12;
    Own(dialog);
  }

  void Spell(const char* name, uint8_t effectType) {
    auto spell = std::make_unique<SSpell>();
    spell->name.SetName(name);
    spell->effects.entries.Add(Effect(effectType, 5, SEnchantment::kModeOnce));
    spell->value = 60;
    game->spells.records.Add(std::move(spell));
  }
  // A wand of ten charges casting the spell.
  SItemType& Wand(const char* name, const char* spell) {
    SItemType& t = Type(SItemType::kClassMagicItem, SItemType::kMagicWand, name, "Baguette");
    t.effects = std::make_unique<SEnchantmentList>();
    // The wand refers to its spell by name, so a wand can be made for a spell that is not in the
    // table, as the refusal test does.
    t.effects->entries.Add(Effect(31, 10, SEnchantment::kModeOnUse, 0, spell));
    return t;
  }
  // Joins the lines already visible with those still pending, so the whole message is compared
  // however much of it is on display. Nothing is put between lines, which is why two sentences
  // meet without a space in the expected text.
  std::string MessageText() const {
    std::string text;
    for (const DialogText::Line& line : dialog.messageText.visibleLines) text += line.text;
    for (const DialogText::Line& line : dialog.messageText.pendingLines) text += line.text;
    return text;
  }
  // The price the enchanter asks: the worth of the missing charges times the factor in tenths.
  int Expected(SItemEntry& item) {
    const int before = item.type->GetPrice(&item);
    const uint16_t kept = item.value;
    item.value = 10;
    const int after = item.type->GetPrice(&item);
    item.value = kept;
    return (after - before) * 12 / 10;
  }

  SItemType* wand = nullptr;
  SNpcType enchanter;
  SDialogEnchantRechargeWand dialog;
};

TEST_F(SDialogEnchantRechargeWandTest, TooLittleGoldKeepsItOpenAndAnExactPurseEndsAtZero) {
  // Seven missing charges of a spell worth 120: 280 gold of charges, at 12 tenths.
  game->spells.Find("base_spellspark")->value = 120;
  SItemEntry& item = Give(*wand, 3);
  const int price = Expected(item);
  ASSERT_EQ(price, 336);
  game->player.gold = uint32_t(price - 1);
  dialog.Open(&enchanter, &item);
  EXPECT_EQ(dialog.price, price);
  EXPECT_EQ(dialog.firstEffect, item.type->effects->entries[0]);

  // Key 7 acts as OK. With 335 gold against a price of 336 nothing is paid or recharged.
  EXPECT_EQ(dialog.OnKeyDown(7), 0);
  EXPECT_EQ(Heard(), "second");
  EXPECT_EQ(dialog.state, 1);
  EXPECT_EQ(dialog.modalChild, &dialog.messageBox);
  EXPECT_EQ(MessageText(), SDialogEnchantRechargeWand::kNoGoldMessage);
  EXPECT_EQ(item.value, 3);
  // A new screen shape keeps the dialog and its message.
  game->screenLayoutCode = 20;
  game->logicalWidth = 1728;
  dialog.Relayout();
  EXPECT_EQ(dialog.state, 1);
  EXPECT_EQ(dialog.modalChild, &dialog.messageBox);
  EXPECT_EQ(dialog.x, (1728 - 600) / 2);
  dialog.OnCommand(1);
  EXPECT_EQ(dialog.state, 0);
  EXPECT_EQ(dialog.modalChild, nullptr);
  EXPECT_TRUE(owner.received.empty()) << "the dialog stays open";

  // The gold is raised while the dialog stays open, so the purse must be read when OK is given. A
  // purse equal to the price is enough.
  game->player.gold = uint32_t(price);
  dialog.OnCommand(SDialogEnchantRechargeWand::kCommandOk);
  EXPECT_EQ(item.value, 10);
  EXPECT_EQ(game->player.gold, 0u);
  EXPECT_EQ(dialog.state, 2);
  EXPECT_EQ(MessageText(), "La baguette est recharg$e.Vous payez " + std::to_string(price) + "\t.");
  ClearSounds();
  dialog.OnCommand(1);
  EXPECT_EQ(owner.received, (std::vector<std::string>{"25"}));
}

// Two reasons lead to the same refusal: a spell with the recharge effect, and a spell name that
// matches no record. The large purse rules out a shortage of gold as the cause.
TEST_F(SDialogEnchantRechargeWandTest, ARechargeSpellWandIsRefusedWithoutPayment) {
  SItemType& odd = Wand("base_wandrecharge", "base_spellrecharge");
  SItemType& lost = Wand("base_wandlost", "base_spellnone");
  for (SItemType* type : {&odd, &lost}) {
    SCOPED_TRACE(type->name.name);
    owner.received.clear();
    SItemEntry& item = Give(*type, 2);
    game->player.gold = 100000;
    dialog.Open(&enchanter, &item);
    dialog.OnCommand(SDialogEnchantRechargeWand::kCommandOk);
    EXPECT_EQ(dialog.state, 2);
    EXPECT_EQ(MessageText(), SDialogEnchantRechargeWand::kRefusedMessage);
    EXPECT_EQ(item.value, 2);
    EXPECT_EQ(game->player.gold, 100000u);
    ClearSounds();
    dialog.OnCommand(1);
    EXPECT_EQ(owner.received, (std::vector<std::string>{"25"}));
  }
  // Key 10 acts as Cancel and reaches the owner as 26.
  dialog.OnKeyDown(10);
  EXPECT_EQ(owner.received.back(), "26 second");
}

TEST_F(SDialogEnchantRechargeWandTest, TheOneLayout) {
  SItemEntry& item = Give(*wand, 3);
  dialog.Open(&enchanter, &item);
  // The text height is taken from the font in use, since the cost label sits three lines and 60
  // pixels below the title.
  const int32_t T = game->font->GetTextHeight();
  const int32_t t = 315 + 15 + kCorner;
  EXPECT_EQ(Box(dialog), Box(660, 315, 600, 450));
  EXPECT_EQ(Box(dialog.titleLabel), Box(660 + kCorner, t, 568, T));
  EXPECT_EQ(Box(dialog.costLabel), Box(660 + kCorner, t + 3 * T + 60, 568, T));
  EXPECT_EQ(Box(dialog.okButton), Box(660 + 196, 315 + 450 - kCorner - 96, 96, 76));
  EXPECT_EQ(Box(dialog.cancelButton), Box(660 + 307, 315 + 450 - kCorner - 96, 96, 76));
  // In this dialog it is Open that must stop on a code outside the accepted range.
  for (int code : {18, 31}) {
    game->screenLayoutCode = code;
    EXPECT_FATAL_AT(dialog.Open(&enchanter, &item), "Dialogs/SDialogEnchantRechargeWand", 63);
  }
}

}  // namespace
}  // namespace OrvaneTest
