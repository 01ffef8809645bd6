#pragma once

#include <cstdint>

#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"
#include "Objects/SClass.h"

// The class presets of a new character's six primary skills: the classes in a list and the skills of
// the selected one. The owner reads `selectedClass` and `skillNumbers` after OK (25); Cancel is 26.
class SDialogSelectClass : public SWindow {
 public:
  static constexpr int32_t kCommandList = 53;
  static constexpr const char* kPrompt = "Choose a class";
  static constexpr const char* kCaption = "Primary skills:";

  SDialogSelectClass();
  ~SDialogSelectClass() override;

  // Rebuilds the dialog on the first class.
  void Open();
  // The six skill lines of the selected class.
  void ShowClass();

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SListBoxCtrl classList;
  SLabelCtrl captionLabel;
  SLabelCtrl skillLabels[SClass::kSkillCount];
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SBorderLinesCtrl separator;
  int32_t skillNumbers[SClass::kSkillCount] = {};
  int32_t selectedClass = 0;

 private:
  void Layout(int32_t code);
};
