#pragma once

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

class SItemList;
class SMapEntry;
class SNpcType;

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

  bool buying = false;  // the buying mode, else the selling mode
  SNpcType* npcType = nullptr;
  SMapEntry* npcEntry = nullptr;  // the merchant on the current map; its id byte names the stock
  SItemList* stock = nullptr;     // null when the map has no such pile
  // 0 none, 1 the merchant's purse below the selling price, 2 buying, 3 selling confirmation.
  int32_t pendingPrompt = 0;
  // A timed message holds the description panel until messageEnd (game milliseconds).
  bool messageShown = false;
  int32_t messageEnd = 0;
  // The cell and the time (game milliseconds) of the last single click on the grid, for the
  // double-click test.
  int32_t lastClickIndex = -1;
  int32_t lastClickTime = 0;
  SImageCtrl portraitFrame;
  SPortraitCtrl portrait;
  SFrameCtrl nameFrame;
  SLabelCtrl nameLabel;
  SChoiceCtrl buyTab;
  SChoiceCtrl sellTab;
  SItemGridCtrl itemGrid;
  SFrameCtrl descriptionFrame;
  STextPanelCtrl descriptionPanel;
  SButtonCtrl descriptionPageUpButton;
  SButtonCtrl descriptionPageDownButton;
  SButtonCtrl gridPageUpButton;
  SButtonCtrl gridPageDownButton;
  SButtonCtrl leaveButton;
  SButtonCtrl buyButton;
  SButtonCtrl sellButton;
  SFrameCtrl statusFrame;
  SLabelCtrl statusLabel;
  DialogText messageText;
  SMessageBox messageBox;
};
