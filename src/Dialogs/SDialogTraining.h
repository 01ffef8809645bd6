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
  static constexpr int32_t kCommandTrain = 17;
  static constexpr int32_t kCommandClose = 18;

  SDialogTraining();
  ~SDialogTraining() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  // Lays the dialog out for the trainer and shows the next level's price, or why there is none.
  void Open(SNpcType& trainerType);
  void Refresh();
  // Buys one level at the last refresh's price.
  void Train();
  // The price of the level after base value b, after the player's bargaining but at least a quarter
  // of the table price.
  int32_t GetPrice(int32_t b) const;
  // The table price for base value b (0 and up).
  static int32_t BasePrice(int32_t b);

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

 private:
  void LayoutAt(int32_t dialogWidth, int32_t dialogHeight);
};
