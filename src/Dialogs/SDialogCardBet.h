#pragma once

#include <cstdint>

#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

class SNpcType;

// The stake of a card match, agreed before the match starts. OK (25) and Cancel (26) go to the owner,
// which checks the gold; the deck the player picks is kept by the game for the whole run.
class SDialogCardBet : public SWindow {
 public:
  static constexpr int32_t kCommandPlus = 134;
  static constexpr int32_t kCommandMinus = 135;
  static constexpr int32_t kCommandMaximum = 136;
  static constexpr int32_t kCommandMinimum = 137;
  static constexpr int32_t kFirstDeckCommand = 753;  // warrior, sorcerer, necromancer, random

  SDialogCardBet();
  ~SDialogCardBet() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;

  void Open(SNpcType* npc);
  void UpdateStakeButtons();
  void ShowStake();
  // One press of plus or minus by the opponent's stake limit.
  static int32_t StepFor(int32_t stakeLimit);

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

 private:
  // The whole screen in a dialog of that size; the wide shapes use 800 x 650, the narrow 700 x 600.
  void Layout(int32_t dialogWidth, int32_t dialogHeight);
  void HighlightDeck();
  SChoiceCtrl* Choice(int32_t index);
};
