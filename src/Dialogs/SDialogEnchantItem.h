#pragma once

#include <array>
#include <cstdint>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"
#include "Dialogs/SDialogEnchant.h"
#include "Dialogs/SDialogEnchantRechargeWand.h"

// The choice of the item to enchant or the wand to recharge; it opens the enchanting or the
// wand-recharge dialog on it.
class SDialogEnchantItem : public SWindow {
 public:
  SDialogEnchantItem();
  ~SDialogEnchantItem() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  // Declared first so that they go last: the message box, then this dialog's own controls, then the
  // wand-recharge dialog and the enchanting dialog.
  SDialogEnchant enchant;
  SDialogEnchantRechargeWand rechargeWand;
  std::array<SFrameCtrl, 3> frames;
  std::array<SLabelCtrl, 2> labels;
  SListBoxCtrl itemList;
  std::array<SButtonCtrl, 2> pageButtons;
  STextPanelCtrl description;
  SLabelCtrl infoLabel;
  std::array<SButtonCtrl, 2> buttons;
  DialogText messageText;
  SMessageBox messageBox;
};
