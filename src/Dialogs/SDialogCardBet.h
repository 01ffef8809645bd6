#pragma once

#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

class SNpcType;

// The stake of a card match, agreed before the match starts.
class SDialogCardBet : public SWindow {
 public:
  SDialogCardBet();
  ~SDialogCardBet() override;
  int32_t Update() override;

  int32_t stake = 0;
  int32_t limit = 0;  // the opponent's
  int32_t step = 0;   // one plus or minus press, and the smallest stake
  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SButtonCtrl plusButton;
  SButtonCtrl minusButton;
  SButtonCtrl maximumButton;
  SButtonCtrl minimumButton;
  SLabelCtrl stakeLabel;
  SLabelCtrl deckLabel;
  SChoiceCtrl warriorChoice;
  SChoiceCtrl sorcererChoice;
  SChoiceCtrl necromancerChoice;
  SChoiceCtrl randomChoice;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SNpcType* opponent = nullptr;
};
