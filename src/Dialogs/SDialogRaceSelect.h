#pragma once

#include <cstdint>

#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"

class SRace;

// The race of a new character: the five playable races in a list and, for the selected one, its head,
// description and ability. The owner reads `selectedRace` after OK (25); Cancel is 26.
class SDialogRaceSelect : public SWindow {
 public:
  static constexpr int32_t kCommandList = 200;
  static constexpr int32_t kRaceCount = 5;
  static constexpr const char* kPrompt = "Choose a race";

  SDialogRaceSelect();
  ~SDialogRaceSelect() override;

  // Shows the dialog and rebuilds it with the row of that race selected (the first row for a race
  // without one).
  void Open(int32_t race);
  // The detail side of the selected race.
  void ShowRace();

  void Relayout() override;
  void Draw() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SListBoxCtrl raceList;
  SImageCtrl portraitFrame;
  SImageCtrl racePicture;
  SLabelCtrl descriptionLabel;
  SLabelCtrl abilityColumns[2];
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SBorderLinesCtrl separator;
  int32_t selectedRace = 0;

 private:
  void Layout(int32_t code);
  // The ability's effects in two columns, the first taking the larger half.
  void ShowAbility(const SRace& row);
};
