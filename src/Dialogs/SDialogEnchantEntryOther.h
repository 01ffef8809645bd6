#pragma once

#include <cstdint>
#include <memory>

#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SListBoxCtrl.h"
#include "Controls/SWindow.h"
#include "Objects/SEnchantment.h"

class SNpcType;

// The editor of one constant or strike enchantment of a weapon, armour or accessory: the effect type,
// the skill, attribute or disease it applies to, and its strength, with the points it needs. It edits
// a working copy of the entry and answers the enchantment editor, its parent, with 25 (keep the copy)
// or 26 (drop it).
class SDialogEnchantEntryOther : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandType = 257;
  static constexpr int32_t kCommandTypePageUp = 259;
  static constexpr int32_t kCommandTypePageDown = 260;
  static constexpr int32_t kCommandPlusOne = 261;
  static constexpr int32_t kCommandMinusOne = 262;
  static constexpr int32_t kCommandPlusTen = 264;
  static constexpr int32_t kCommandMinusTen = 265;
  static constexpr int32_t kCommandConstant = 267;
  static constexpr int32_t kCommandStrike = 268;
  static constexpr int32_t kCommandSub = 270;
  static constexpr int32_t kCommandSubPageUp = 271;
  static constexpr int32_t kCommandSubPageDown = 272;

  // Takes a working copy of the entry, the points left and the context kind, and lays the editor out.
  void Open(const SEnchantment* entry, int32_t available, SNpcType* enchanter, int32_t kind);
  void Layout();
  void ShowMode();
  void FillTypeList();
  void OnTypeChosen();
  void SetupForType();
  void FillSkillList();
  void FillAttributeList();
  void FillDiseaseList();
  void HideSubList();
  void OnSubChoice(bool sound);
  void ShowValue();
  void StepValue(int32_t delta);
  void UpdateValueButtons();
  void ShowNeededPoints();
  void UpdateTypeScrollButtons();
  void UpdateSubScrollButtons();
  // The strength as the value row shows it: less 100 for a percentage.
  int32_t ShownValue() const;

  void Relayout() override { Layout(); }
  int32_t OnCommand(int32_t command) override;

  std::unique_ptr<SEnchantment> working;
  int32_t availablePoints = 0;
  SNpcType* enchanter = nullptr;
  int32_t contextKind = 0;
  bool valueAdjustable = false;
  bool percent = false;
  int32_t minimum = 1;
  int32_t maximum = 100;

  SFrameCtrl dialogFrame;
  SLabelCtrl titleLabel;
  SLabelCtrl typeCaption;
  SFrameCtrl typeFrame;
  SListBoxCtrl typeList;
  SButtonCtrl typeUpButton;
  SButtonCtrl typeDownButton;
  SLabelCtrl subCaption;
  SFrameCtrl subFrame;
  SListBoxCtrl subList;
  SButtonCtrl subUpButton;
  SButtonCtrl subDownButton;
  SLabelCtrl modeCaption;
  SChoiceCtrl constantChoice;
  SChoiceCtrl strikeChoice;
  SLabelCtrl valueCaption;
  SFrameCtrl valueFrame;
  SLabelCtrl valueLabel;
  SButtonCtrl plusOneButton;
  SButtonCtrl minusOneButton;
  SButtonCtrl plusTenButton;
  SButtonCtrl minusTenButton;
  SLabelCtrl neededCaption;
  SLabelCtrl neededLabel;
  SLabelCtrl availableCaption;
  SLabelCtrl availableLabel;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;

 private:
  // Fills the sub-choice list's common part: caption, list and arrows shown, rows from `add`.
  void ShowSubList();
  void FinishSubList();
};
