#pragma once

#include <array>
#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

// The stake of a card match, agreed before the match starts.
class SDialogCardBet : public SWindow {
 public:
  SDialogCardBet();
  ~SDialogCardBet() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;

  SFrameCtrl frame;
  SLabelCtrl titleLabel;
  std::array<SButtonCtrl, 4> stakeButtons;
  std::array<SLabelCtrl, 2> labels;
  std::array<SChoiceCtrl, 4> choices;
  std::array<SButtonCtrl, 2> buttons;
};
