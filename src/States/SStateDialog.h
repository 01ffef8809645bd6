#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>

#include "Controls/DialogText.h"
#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogTraining.h"

class SNpcDialogNode;

// The conversation with one NPC (state code 2), with the services it offers as dialogs.
class SStateDialog : public SState {
 public:
  SStateDialog();
  ~SStateDialog() override;
  void Relayout() override;
  void Attach(SGame* owner) override;
  int32_t OnCommand(int32_t command) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  void Leave() override;

  SBorderLinesCtrl lines;
  std::array<SFrameCtrl, 4> frames;
  SPortraitCtrl portrait;
  SLabelCtrl nameLabel;
  DialogText speechBox;
  SImageCtrl playerFrame;
  std::array<SChoiceCtrl, 6> menuLines;
  SBorderLinesCtrl optionsSeparator;
  SChoiceCtrl farewellLine;
  SBorderLinesCtrl farewellSeparator;
  std::array<SChoiceCtrl, 4> answerLines;
  SListBoxCtrl choiceList;
  std::array<SButtonCtrl, 5> buttons;
  SDialogRepairShop repairShop;
  SDialogTraining training;
  SDialogEnchantItem enchantItem;
  SDialogCardBet cardBet;
  DialogText messageText;
  SMessageBox messageBox;
  // The nodes whose program already ran in the current exchange.
  std::unordered_set<const SNpcDialogNode*> runNodes;
};
