#pragma once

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

class SItemEntry;
class SNpcType;

// The choice of the item to enchant or the wand to recharge; it opens the enchanting or the
// wand-recharge dialog on it.
class SDialogEnchantItem : public SWindow {
 public:
  SDialogEnchantItem();
  ~SDialogEnchantItem() override;

  SNpcType* enchanter = nullptr;  // null when a spell opened the dialog
  // Declared before the controls so that they go last: the message box, then this dialog's own
  // controls, then the wand-recharge dialog and the enchanting dialog.
  SDialogEnchant editor;
  SDialogEnchantRechargeWand rechargeDialog;
  int32_t limit = 0;                  // the enchant-level limit handed to the editor
  int32_t power = 0;                  // of the opening spell
  bool rechargeFlag = false;          // the recharge spell opened the dialog
  SItemEntry* currentItem = nullptr;  // the item last described
  // 0 choosing, 1 the editor or the wand-recharge dialog open, 2 a message shown, 3 the message after a
  // spell recharge shown.
  int32_t state = 0;
  SFrameCtrl dialogFrame;
  SFrameCtrl listFrame;
  SFrameCtrl descriptionFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl promptLabel;
  SListBoxCtrl itemList;
  SButtonCtrl pageDownButton;
  SButtonCtrl pageUpButton;
  STextPanelCtrl descriptionPanel;
  SLabelCtrl limitLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  DialogText messageText;
  SMessageBox messageBox;
};
