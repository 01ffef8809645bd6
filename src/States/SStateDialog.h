#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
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
#include "Core/Geometry.h"
#include "Dialogs/SDialogCardBet.h"
#include "Dialogs/SDialogEnchantItem.h"
#include "Dialogs/SDialogRepairShop.h"
#include "Dialogs/SDialogTraining.h"
#include "Game/SConversationHost.h"
#include "States/SNpcTopic.h"

class SMapEntry;
class SNpcConversation;
class SNpcDialogAnswer;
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
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
  void Leave() override;
  void SetSpeech(const char* text) override;

  // ---- What node programs reach through the script functions.
  // "createobjectlist": opens the choice list for rows and empties it.
  void ClearAnswers() override;
  // "addobjecttolist": a row "- title" keyed by id, only while the list is open.
  void AddAnswer(const std::string& id, const std::string& text) override;
  // "showobjectlist": sizes the open list and shows it at the end of the exchange.
  void ShowObjectList();
  void ShowAnswers() override { ShowObjectList(); }
  int32_t GetAnswerCount() const override { return int32_t(choiceList.rows.size()); }
  // "goodbye", "gonext" and "gofirst".
  void SetFarewell() { farewellFlag = 1; }
  void SetGoNext() { goNextFlag = 1; }
  void SetGoFirst() { goFirstFlag = 1; }

  // Command ids of the screen.
  static constexpr int32_t kContinue = 0x4000;
  static constexpr int32_t kFirstAnswer = 0x4100;
  static constexpr int32_t kFirstTopic = 0x1000;
  static constexpr int32_t kTrade = 0x5000;
  static constexpr int32_t kEnchant = 0x5100;
  static constexpr int32_t kTrain = 0x5200;
  static constexpr int32_t kRepair = 0x5300;
  static constexpr int32_t kNothing = 0x5400;
  static constexpr int32_t kPlayCards = 0x5500;
  static constexpr int32_t kFarewell = 0x5600;
  static constexpr int32_t kList = 0x6000;
  static constexpr int32_t kListUp = 0x6100;
  static constexpr int32_t kListDown = 0x6200;
  static constexpr int32_t kListOk = 0x6300;
  static constexpr int32_t kListCancel = 0x6400;
  // Shown when the NPC has nothing to say, and the refusal of a stake above the player's gold.
  static constexpr const char* kNothingToSay = "Je n'ai rien d'autre pour vous.";
  static constexpr const char* kNotEnoughGold = "Vous n'avez pas assez d'or.";

  void Layout();
  void StartConversation();
  void AddSpeech(const char* text, bool player, bool bullet);
  void ShowNode();
  void FollowChain(bool bullet);
  void MeasureAnswers();
  // The visible answers of the current node, once the reveal has ended.
  void ShowNodeAnswers();
  void HideAnswers();
  void ShowChoiceList();
  void HideChoiceList();
  void UpdateListArrows();
  void ShowContinue();
  void SelectTopic(const SNpcTopic* topic);
  void AdvanceAfterChoice();
  void ShowMenu();
  void RemoveTopics();
  void AddOption(int32_t id, int32_t& y);
  void ShowFarewell();
  void DisableMenu();
  void ShowNotEnoughGold();
  // The answers that show at the current node, each at its slot; how many show.
  int VisibleAnswers(SNpcDialogAnswer* (&slots)[4]) const;

 protected:
  // Loads a node's program into the game's interpreter and runs it; the result is not looked at.
  virtual void RunScript(const SNpcDialogNode& node);

 private:
  // One step of a gonext or gofirst chain; false when it comes back to a node already shown in this
  // exchange (the chain stops there rather than loop the talk forever).
  bool StepChain();
  // Runs a node's program in the conversation's context and takes over the farewell, go-next and
  // go-first requests it made.
  void RunProgram(const SNpcDialogNode& node);
  bool HasVisibleAnswers() const;
  void LayoutProportional(int32_t w, int32_t h);
  void LayoutOther(int32_t code, int32_t w, int32_t h);
  void PlaceCommon(const Rect& frame, int32_t inX, int32_t inY, int32_t narrower, int32_t shorter,
                   int32_t playerX, int32_t playerY, int32_t panelRight, int32_t menuBottom);
  std::unordered_set<const SNpcDialogNode*> chainNodes_;

 public:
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
  int32_t npcTypeParam = 0;          // the entry parameters the NPC type and the start object came as
  int32_t startParam = 0;
  const SNpcConversation* currentConversation = nullptr;
  const SNpcDialogNode* currentNode = nullptr;  // null when the talk has nothing to say
  uint8_t farewellFlag = 0;
  uint8_t choiceListFlag = 0;
  uint8_t goNextFlag = 0;
  uint8_t goFirstFlag = 0;
  // The nodes whose program already ran in the current exchange.
  std::unordered_set<const SNpcDialogNode*> runNodes;
};
