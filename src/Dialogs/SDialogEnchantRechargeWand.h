#pragma once

#include <cstdint>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"

class SEnchantment;
class SItemEntry;
class SNpcType;

// Recharging a wand, opened from the enchant-item dialog.
class SDialogEnchantRechargeWand : public SWindow {
 public:
  SDialogEnchantRechargeWand();
  ~SDialogEnchantRechargeWand() override;

  int32_t state = 0;  // 0 asking, 1 the not-enough-gold message shown, 2 the result message shown
  int32_t price = 0;  // gold for the recharge
  SNpcType* enchanter = nullptr;
  SItemEntry* item = nullptr;  // the wand or staff
  // The first effect of the item's own enchantments, else of its type's: its value is the full charge
  // count and its name the wand's spell.
  const SEnchantment* firstEffect = nullptr;
  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  STextPanelCtrl textPanel;  // never placed
  SLabelCtrl nameLabel;
  SLabelCtrl chargesLabel;
  SLabelCtrl costLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  DialogText messageText;
  SMessageBox messageBox;
};
