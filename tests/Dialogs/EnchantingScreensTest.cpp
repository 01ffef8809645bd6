// The enchanting dialogs over exploration on the sample game, as the player sees them: the item
// choice, the editor with two entries, the constant and strike entry, the wand and scroll entry and
// the wand recharge.
#include <gtest/gtest.h>

#include <string>

#include "Dialogs/SDialogEnchantItem.h"
#include "Game/SGame.h"
#include "Objects/SItemTypes.h"
#include "Objects/SNpcType.h"
#include "Objects/SSpells.h"
#include "States/SStateGame.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"

namespace OrvaneTest {
namespace {

// Begin stocks the player and returns the state's own choice dialog, Pick selects an item in it,
// and Shot compares the next frame with a stored picture. The item pointers that Begin fills are
// what the test later hands to Pick.
class EnchantingScreensTest : public SampleGameTest {
 protected:
  // The checks here are EXPECT because a failing ASSERT returns without a value, which a function
  // returning a reference cannot do.
  SDialogEnchantItem& Begin(int32_t width) {
    SStateGame& s = StartExploring(width, 1080);
    GoTo("base_d1", 2, 3, 1);
    SGame& g = game();
    g.currentState = &s;
    sword = g.player.AddItems(g.itemTypes.FindType("base_longsword"), 1);
    scroll = g.player.AddItems(g.itemTypes.FindType("base_blankscroll"), 1);
    wand = g.player.AddItems(g.itemTypes.FindType("base_wandlight"), 1);
    EXPECT_NE(sword, nullptr);
    EXPECT_NE(scroll, nullptr);
    EXPECT_NE(wand, nullptr);
    EXPECT_NE(g.spells.Find("base_spellmark"), nullptr);
    g.player.AddSpell("base_spellmark", false);
    enchanter.priceFactor = 15;
    enchanter.enchantLevel = 10;
    enchanter.displayName = "Mage";
    SDialogEnchantItem& choice = s.enchantItemDialog;
    choice.Attach(&g);
    choice.parent = &s;
    s.activeDialog = &choice;
    return choice;
  }
  void Pick(SDialogEnchantItem& choice, const SItemEntry* item) {
    // A row's value is an index into the inventory entries, so the row is found by the entry's
    // address and not by its text. If no row matches, the selection stays as it was and the list
    // command is still sent.
    for (size_t i = 0; i < choice.itemList.rows.size(); ++i)
      if (game().player.inventory.entries[choice.itemList.rows[i].value] == item)
        choice.itemList.SetSelection(int32_t(i));
    choice.OnCommand(SDialogEnchantItem::kCommandList);
  }
  // A failing ASSERT leaves only this helper, so the test goes on to its next step.
  void Shot(const std::string& name) {
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), name));
  }

  // Not owned: these point at entries of the player's inventory, and each Begin overwrites them.
  SItemEntry* sword = nullptr;
  SItemEntry* scroll = nullptr;
  SItemEntry* wand = nullptr;
  SNpcType enchanter;
};

TEST_F(EnchantingScreensTest, TheChoiceTheEditorItsEntriesAndTheRecharge) {
  // At height 1080 these widths give 16:9 and 16:10, and each has its own pictures, such as
  // enchant_choice_1920x1080.
  for (int32_t width : {1920, 1728}) {
    SCOPED_TRACE(width);
    SDialogEnchantItem& choice = Begin(width);
    const std::string size = std::to_string(width) + "x1080";
    choice.Open(nullptr, 10, false);
    Pick(choice, sword);
    Shot("enchant_choice_" + size);

    choice.OnCommand(SDialogEnchantItem::kCommandOk);
    SDialogEnchant& editor = choice.editor;
    ASSERT_EQ(choice.modalChild, &editor);
    SDialogEnchantEntryOther& entry = editor.otherEditor;
    // A constant skill bonus, then a strike.
    editor.OnCommand(SDialogEnchant::kCommandAdd);
    ASSERT_EQ(editor.modalChild, &entry);
    // Rows count from 0, so this is the fourth.
    entry.subList.SetSelection(3);
    entry.OnCommand(SDialogEnchantEntryOther::kCommandSub);
    entry.OnCommand(SDialogEnchantEntryOther::kCommandPlusOne);
    Shot("enchant_entry_constant_" + size);
    entry.OnCommand(SDialogEnchantEntryOther::kCommandOk);
    editor.OnCommand(SDialogEnchant::kCommandAdd);
    entry.OnCommand(SDialogEnchantEntryOther::kCommandStrike);
    entry.OnCommand(SDialogEnchantEntryOther::kCommandOk);
    // Two rows show that both the constant entry and the strike were accepted.
    ASSERT_EQ(editor.enchantmentList.rows.size(), 2u);
    Shot("enchant_editor_" + size);
    editor.OnCommand(SDialogEnchant::kCommandCancel);

    {
      ASSERT_TRUE(game().player.KnowsSpell("base_spellmark"));
      choice.Open(nullptr, 10, false);
      Pick(choice, scroll);
      choice.OnCommand(SDialogEnchantItem::kCommandOk);
      ASSERT_EQ(choice.modalChild, &editor);
      editor.OnCommand(SDialogEnchant::kCommandAdd);
      // The same Add command opened otherEditor for the sword; the scroll leads to
      // wandScrollEditor.
      ASSERT_EQ(editor.modalChild, &editor.wandScrollEditor);
      Shot("enchant_entry_scroll_" + size);
      editor.wandScrollEditor.OnCommand(SDialogEnchantEntryWandScroll::kCommandCancel);
      editor.OnCommand(SDialogEnchant::kCommandCancel);
    }

    // Charge and gold are set before the dialog opens. With the enchanter passed in, OK on the
    // wand leads to the recharge dialog and not to the editor.
    wand->value = 2;
    game().player.gold = 5000;
    choice.Open(&enchanter, 0, false);
    Pick(choice, wand);
    choice.OnCommand(SDialogEnchantItem::kCommandOk);
    ASSERT_EQ(choice.modalChild, &choice.rechargeDialog);
    Shot("enchant_recharge_" + size);
  }
}

}  // namespace
}  // namespace OrvaneTest
