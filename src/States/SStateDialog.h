#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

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
#include "Game/SConversationHost.h"
#include "States/SNpcTopic.h"

class SMapEntry;
class SNpcConversation;
class SNpcDialogNode;
class SNpcType;

// The conversation with one NPC (state code 2), with the services it offers as dialogs.
class SStateDialog : public SState, public SConversationHost {
 public:
  SStateDialog();
  ~SStateDialog() override;
  void Relayout() override;
  void Attach(SGame* owner) override;
  int32_t OnCommand(int32_t command) override;
  void Leave() override;
  void SetSpeech(const char* text) override;

  uint8_t doorFlag = 0;  // the talk started at an NPC door
  // Built with the state but given no part in the screen: spareLines, spareFrames, spareLine.
  SBorderLinesCtrl spareLines;
  SFrameCtrl speechFrame;
  SFrameCtrl namePanel;
  std::array<SFrameCtrl, 2> spareFrames;
  SPortraitCtrl portrait;
  SLabelCtrl nameLabel;
  DialogText speechBox;
  SImageCtrl playerFrame;
  // The column in which the options menu is stacked, set by the layout.
  int32_t menuX = 0;
  int32_t menuTop = 0;
  int32_t menuWidth = 0;
  std::vector<std::unique_ptr<SNpcTopic>> topics;  // the topic lines of the current menu
  std::array<SChoiceCtrl, 5> serviceLines;         // trade, train, repair, enchant, play cards
  SChoiceCtrl spareLine;
  SBorderLinesCtrl optionsSeparator;
  SChoiceCtrl farewellLine;
  SBorderLinesCtrl farewellSeparator;
  std::array<SChoiceCtrl, 4> answerLines;
  int32_t answerLineCount = 0;  // text lines the visible answers take
  SListBoxCtrl choiceList;
  SButtonCtrl pageUpButton;
  SButtonCtrl pageDownButton;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  uint8_t listOpenFlag = 0;  // the choice list accepts rows
  SButtonCtrl continueButton;
  SDialogRepairShop repairShop;
  SDialogTraining training;
  SDialogEnchantItem enchantItem;
  SDialogCardBet cardBet;
  DialogText messageText;
  SMessageBox messageBox;
  int32_t bulletWidth = 0;  // of "- " in the game font
  // 1 talking; 2 repair, 3 enchanting, 4 training, 6 stake dialog open.
  int32_t mode = 0;
  SNpcType* npcType = nullptr;
  SMapEntry* startObject = nullptr;  // handed on to the shop
  const SNpcConversation* currentConversation = nullptr;
  const SNpcDialogNode* currentNode = nullptr;  // null when the talk has nothing to say
  uint8_t farewellFlag = 0;
  uint8_t choiceListFlag = 0;
  uint8_t goNextFlag = 0;
  uint8_t goFirstFlag = 0;
  // The nodes whose program already ran in the current exchange.
  std::unordered_set<const SNpcDialogNode*> runNodes;
};
