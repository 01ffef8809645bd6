#pragma once

#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

class SNpcType;

// Paid skill training offered by an NPC.
class SDialogTraining : public SWindow {
 public:
  SDialogTraining();
  ~SDialogTraining() override;

  // Who trains and what, as read from the trainer when the dialog opens.
  struct Trainer {
    SNpcType* npcType = nullptr;
    int32_t skill = 0;                // 1..20
    const char* skillName = nullptr;  // the skill's display name
    int32_t highestLevel = 0;         // the highest level this trainer teaches
    int32_t priceFactor = 0;          // in tenths
  };

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl levelLabel;
  SLabelCtrl messageLabel;  // the price of the next level, or why there is none
  SLabelCtrl goldLabel;
  SButtonCtrl trainButton;
  SButtonCtrl closeButton;
  Trainer trainer;
  int32_t price = 0;  // of the next level, as last computed
};
