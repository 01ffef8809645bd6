#pragma once

#include <array>
#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

// Paid skill training offered by an NPC.
class SDialogTraining : public SWindow {
 public:
  SDialogTraining();
  ~SDialogTraining() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl frame;
  std::array<SLabelCtrl, 4> labels;
  std::array<SButtonCtrl, 2> buttons;
};
