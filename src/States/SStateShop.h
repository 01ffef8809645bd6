#pragma once

#include <array>
#include <cstdint>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SItemGridCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Controls/STextPanelCtrl.h"

// Buying from and selling to a merchant (state code 5).
class SStateShop : public SState {
 public:
  SStateShop();
  ~SStateShop() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  // A double click is handled as a press.
  int32_t OnDoubleClick(int32_t x, int32_t y) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  std::array<SFrameCtrl, 5> frames;
  SPortraitCtrl portrait;
  SLabelCtrl nameLabel;
  SImageCtrl portraitFrame;
  SFrameCtrl nameFrame;
  std::array<SChoiceCtrl, 2> tabs;  // buy, sell
  SItemGridCtrl itemGrid;
  SFrameCtrl descriptionFrame;
  STextPanelCtrl description;
  std::array<SButtonCtrl, 7> buttons;
  SLabelCtrl statusLabel;
  SFrameCtrl statusFrame;
  DialogText messageText;
  SMessageBox messageBox;
  // When the item grid was last clicked (game milliseconds), for the double-click test.
  int32_t lastClickTime = 0;
};
