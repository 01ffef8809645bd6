#pragma once

#include <cstdint>

#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"
#include "Objects/SSkills.h"

// One of the twenty skills for a primary-skill slot of a new character: every skill as a line, the
// selected one lit and described. The owner reads `selectedSkill` after OK (25); Cancel is 26.
class SDialogSelectSkill : public SWindow {
 public:
  static constexpr int32_t kLineCount = SSkills::kCount + 1;  // line 0 is never laid out
  static constexpr int32_t kFirstCommand = 63;
  static constexpr const char* kPrompt = "Choose a skill";
  static constexpr const char* kCaption = "Description:";

  SDialogSelectSkill();
  ~SDialogSelectSkill() override;

  // Rebuilds the dialog on that skill (1..20).
  void Open(int32_t skill);
  // Lights the line of that command and describes its skill; a command of no line lights none and
  // keeps the skill. Returns the command.
  int32_t SelectCommand(int32_t command);

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SChoiceCtrl skillLines[kLineCount];
  SLabelCtrl descriptionCaption;
  SLabelCtrl descriptionLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SBorderLinesCtrl separator;
  int32_t commands[kLineCount] = {};
  int32_t selectedSkill = 0;

 private:
  void Layout(int32_t code);
  void ShowDescription(int32_t skill);
};
