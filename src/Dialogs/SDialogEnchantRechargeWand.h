#pragma once

#include <array>
#include <cstdint>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/STextPanelCtrl.h"
#include "Controls/SWindow.h"

// Recharging a wand, opened from the enchant-item dialog.
class SDialogEnchantRechargeWand : public SWindow {
 public:
  SDialogEnchantRechargeWand();
  ~SDialogEnchantRechargeWand() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl frame;
  SLabelCtrl titleLabel;
  STextPanelCtrl description;
  std::array<SLabelCtrl, 3> labels;
  std::array<SButtonCtrl, 2> buttons;
  DialogText messageText;
  SMessageBox messageBox;
};
