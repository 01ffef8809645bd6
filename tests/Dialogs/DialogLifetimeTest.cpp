#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/SCtrl.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogEnchantRechargeWand.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogTraining.h"
#include "Game/GameFixture.h"
#include "support/DestroyProbe.h"

namespace {

using OrvaneTest::DestroyProbe;

class DialogLifetimeTest : public OrvaneTest::GameFixture {
 protected:
  // Places the control in its window and makes it the game's pressed control, then destroys the
  // dialog that holds both.
  template <class Dialog>
  void DestroyWithPressed(std::unique_ptr<Dialog> dialog, std::pair<SWindow*, SCtrl*> (*pick)(Dialog&),
                          const char* what) {
    dialog->Attach(game.get());
    auto [window, control] = pick(*dialog);
    window->Attach(game.get());
    control->AddToWindowAt(window, 0, 0, 10, 10, 1);
    control->Press();
    ASSERT_EQ(game->pressedControl, control) << what;
    dialog.reset();
    EXPECT_EQ(game->pressedControl, nullptr) << what;
  }
};

TEST_F(DialogLifetimeTest, TheRepairShopDeletesTheEntriesLeftInItsList) {
  auto dialog = std::make_unique<SDialogRepairShop>();
  for (int i = 0; i < 2; ++i) dialog->entries.push_back(std::make_unique<SDialogRepairShop::Entry>());
  dialog->DeleteEntries();
  EXPECT_TRUE(dialog->entries.empty());
  // Entries still listed go with the dialog; the sanitizer build reports any that would leak.
  for (int i = 0; i < 3; ++i) dialog->entries.push_back(std::make_unique<SDialogRepairShop::Entry>());
  dialog.reset();
}

TEST_F(DialogLifetimeTest, DestroyingADialogHoldingThePressedControlClearsIt) {
  DestroyWithPressed(
      std::make_unique<SDialogRepairShop>(),
      +[](SDialogRepairShop& d) {
        return std::pair<SWindow*, SCtrl*>{&d, &d.buttons[2]};
      },
      "repair shop");
  DestroyWithPressed(
      std::make_unique<SDialogTraining>(),
      +[](SDialogTraining& d) {
        return std::pair<SWindow*, SCtrl*>{&d, &d.labels[3]};
      },
      "training");
  DestroyWithPressed(
      std::make_unique<SDialogCardBet>(),
      +[](SDialogCardBet& d) {
        return std::pair<SWindow*, SCtrl*>{&d, &d.choices[0]};
      },
      "card stake");
  DestroyWithPressed(
      std::make_unique<SDialogEnchantRechargeWand>(),
      +[](SDialogEnchantRechargeWand& d) {
        return std::pair<SWindow*, SCtrl*>{&d, &d.description};
      },
      "wand recharge");
  // Controls of the windows a dialog holds: a message box button, the wand-recharge dialog's list.
  DestroyWithPressed(
      std::make_unique<SDialogEnchantItem>(),
      +[](SDialogEnchantItem& d) {
        return std::pair<SWindow*, SCtrl*>{&d.messageBox, &d.messageBox.buttons[4]};
      },
      "enchant item, message box");
  DestroyWithPressed(
      std::make_unique<SDialogEnchantItem>(),
      +[](SDialogEnchantItem& d) {
        return std::pair<SWindow*, SCtrl*>{&d.rechargeWand, &d.rechargeWand.buttons[1]};
      },
      "enchant item, wand recharge");
}

TEST_F(DialogLifetimeTest, TheEnchantItemDialogGoesBoxFirstThenItsControlsThenTheWandDialog) {
  // Pressing its first and, in turn, its last own control: the box goes before either, the
  // wand-recharge dialog after both.
  for (bool first : {true, false}) {
    auto dialog = std::make_unique<SDialogEnchantItem>();
    dialog->Attach(game.get());
    SCtrl& own = first ? static_cast<SCtrl&>(dialog->frames[0]) : dialog->messageText;
    own.Attach(dialog.get());
    own.Press();
    std::vector<std::string> log;
    auto look = [this] { return std::string(game->pressedControl != nullptr ? " pressed" : " released"); };
    DestroyProbe::Plant(dialog->messageBox, "box", &log, look);
    DestroyProbe::Plant(dialog->rechargeWand.messageBox, "wand", &log, look);
    dialog.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"box pressed", "wand released"})) << first;
  }
  // The enchanting dialog lies before the wand-recharge dialog, so it goes after it.
  SDialogEnchantItem dialog;
  EXPECT_LT(reinterpret_cast<uintptr_t>(&dialog.enchant), reinterpret_cast<uintptr_t>(&dialog.rechargeWand));
}

}  // namespace
