#pragma once

#include <cstdint>

#include "Controls/SAnimCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

class SNpcType;

// One night of rest, shown hour by hour beside a campfire. The exploration state opens it without a
// host when the player camps; the interior opens it with the innkeeper when the player takes a room.
// The owner hears command 5 when the player leaves it.
class SDialogRest : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 5;
  static constexpr int32_t kLastHour = 8;
  static constexpr uint32_t kHourInterval = 700;  // ms of frame clock between two hours
  static constexpr int32_t kFireLevel = 6;

  SDialogRest();
  ~SDialogRest() override;

  // Shows the dialog at hour 1 with the fire sound looping; host is the innkeeper, or null.
  void Open(SNpcType* host);
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;
  void Layout();

  SNpcType* host = nullptr;
  SFrameCtrl outerFrame;
  SFrameCtrl fireFrame;
  SLabelCtrl titleLabel;
  SAnimCtrl campfire;
  SLabelCtrl hourLabel;
  SLabelCtrl unitLabel;
  SLabelCtrl outcomeLabel;
  SButtonCtrl okButton;
  int32_t hourCount = 0;
  uint32_t lastHourTime = 0;
  uint8_t rain = 0;  // written by the camping owner after opening

 private:
  void ShowHour();
  void Finish();
  // The builders by shape; each leaves the outer frame's rectangle in place.
  void BuildWide(int32_t frameX, int32_t frameWidth, int32_t titleInset, int32_t fireOffset);
  void BuildTall(int32_t frameX, int32_t frameY, int32_t fireOffset, bool narrow);
};
