#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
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
  // A control and the window it is placed in.
  struct Held {
    SWindow* window;
    SCtrl* control;
  };

  // Places the control the dialog holds in its window and makes it the game's pressed control, then
  // destroys the dialog.
  template <class Dialog, class Pick>
  void DestroyWithPressed(Pick pick, const char* what) {
    auto dialog = std::make_unique<Dialog>();
    dialog->Attach(game.get());
    Held held = pick(*dialog);
    held.window->Attach(game.get());
    held.control->AddToWindowAt(held.window, 0, 0, 10, 10, 1);
    held.control->Press();
    ASSERT_EQ(game->pressedControl, held.control) << what;
    dialog.reset();
    EXPECT_EQ(game->pressedControl, nullptr) << what;
  }
};

TEST_F(DialogLifetimeTest, DestroyingADialogHoldingThePressedControlClearsIt) {
  DestroyWithPressed<SDialogRepairShop>([](auto& d) { return Held{&d, &d.repairButton}; }, "repair shop");
  DestroyWithPressed<SDialogTraining>([](auto& d) { return Held{&d, &d.goldLabel}; }, "training");
  DestroyWithPressed<SDialogCardBet>([](auto& d) { return Held{&d, &d.warriorChoice}; }, "card stake");
  DestroyWithPressed<SDialogEnchantRechargeWand>(
      [](auto& d) {
        return Held{&d, &d.textPanel};
      },
      "wand recharge");
  // Controls of the windows a dialog holds: a message box button, a wand-recharge dialog button.
  DestroyWithPressed<SDialogEnchantItem>(
      [](auto& d) {
        return Held{&d.messageBox, &d.messageBox.buttons[4]};
      },
      "enchant item, message box");
  DestroyWithPressed<SDialogEnchantItem>(
      [](auto& d) {
        return Held{&d.rechargeDialog, &d.rechargeDialog.cancelButton};
      },
      "enchant item, wand recharge");
}

TEST_F(DialogLifetimeTest, TheEnchantItemDialogGoesBoxFirstThenItsControlsThenTheWandDialog) {
  // Pressing its first and, in turn, its last own control: the box goes before either, the
  // wand-recharge dialog after both.
  for (bool first : {true, false}) {
    auto dialog = std::make_unique<SDialogEnchantItem>();
    dialog->Attach(game.get());
    SCtrl& own = first ? static_cast<SCtrl&>(dialog->dialogFrame) : dialog->messageText;
    own.Attach(dialog.get());
    own.Press();
    std::vector<std::string> log;
    auto look = [this] { return std::string(game->pressedControl != nullptr ? " pressed" : " released"); };
    DestroyProbe::Plant(dialog->messageBox, "box", &log, look);
    DestroyProbe::Plant(dialog->rechargeDialog.messageBox, "wand", &log, look);
    dialog.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"box pressed", "wand released"})) << first;
  }
  // The enchanting dialog lies before the wand-recharge dialog, so it goes after it.
  SDialogEnchantItem dialog;
  EXPECT_LT(reinterpret_cast<uintptr_t>(&dialog.editor), reinterpret_cast<uintptr_t>(&dialog.rechargeDialog));
}

}  // namespace
