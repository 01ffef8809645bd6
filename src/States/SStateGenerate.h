#pragma once

#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SPortraitCtrl.h"
#include "Dialogs/SDialogRaceSelect.h"
#include "Dialogs/SDialogSelectClass.h"
#include "Dialogs/SDialogSelectSkill.h"
#include "Dialogs/SDialogTextEdit.h"
#include "Game/SCharacterCreationHost.h"
#include "Objects/StringList.h"
#include "States/SShownState.h"

// Character creation (state code 10): name, sex, race, portrait and the six skills the new character
// starts strong in. The choices are the SCharacterCreationHost fields the new player is made from.
class SStateGenerate : public SShownState, public SCharacterCreationHost {
 public:
  enum Command : int32_t {
    kStart = 25,
    kBack = 26,
    kFirstSkill = 57,  // to 62
    kName = 140,
    kRename = 141,
    kChangeRace = 144,
    kFemale = 146,
    kMale = 147,
    kChooseClass = 151,
    kPreviousPortrait = 153,
    kNextPortrait = 154,
  };
  enum Picker : int32_t {
    kNoPicker = 0,
    kNamePicker = 1,
    kRacePicker = 2,
    kClassPicker = 3,
    kSkillPicker = 4
  };
  static constexpr const char* kTitle = "Create your character";
  static constexpr const char* kNameCaption = "Name:";
  static constexpr const char* kSexCaption = "Sex:";
  static constexpr const char* kRaceCaption = "Race:";
  static constexpr const char* kSkillsCaption = "Skills:";
  // Short: the portrait and its arrows follow it in a cell that ends at the panel's right line.
  static constexpr const char* kPictureCaption = "Face:";
  static constexpr const char* kClassCaption = "Predefined class:";
  static constexpr const char* kSkillsHint = "Click a skill to change your primary skills.";
  static constexpr const char* kRenameCaption = "Rename";
  static constexpr const char* kChangeCaption = "Change";
  static constexpr const char* kChooseCaption = "Choose";
  static constexpr const char* kFemaleWord = "Female";
  static constexpr const char* kMaleWord = "Male";
  static constexpr const char* kLoadingText = "Loading...";

  // Whether a media picture belongs in the portrait list: the heads always, the NPC faces when they
  // may be chosen (one of them only with the isle world).
  static bool IsPortraitName(const char* name, bool npcFaces, bool isleLoaded);

  SStateGenerate();
  ~SStateGenerate() override;
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnRawKeyDown(int32_t virtualKey) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // Picks the builder of the screen layout code (outside 19..30 is fatal).
  void Layout();
  void ApplyClass(int32_t classNumber);
  void ApplyRaceToSkills();
  void ApplyChosenSkill();
  void RefreshSkillChoices();
  void UpdatePortraitArrows();
  void ShowLoadingBox();
  void BuildPortraitList();
  int32_t GetRaceColumnWidth() const;
  int32_t GetSkillColumnWidth() const;

  int32_t pickerMode = kNoPicker;
  std::string raceName = "Etherim";
  int32_t portraitIndex = -1;
  StringList portraitNames{false};
  int32_t skillSlot = 0;

  SDialogTextEdit namePicker;
  SDialogRaceSelect racePicker;
  SDialogSelectClass classPicker;
  SDialogSelectSkill skillPicker;

  SBorderLinesCtrl gridLines;
  SLabelCtrl titleLabel;
  SLabelCtrl nameCaption;
  SFrameCtrl nameFrame;
  SLabelCtrl nameLabel;
  SButtonCtrl renameButton;
  SLabelCtrl sexCaption;
  SChoiceCtrl femaleChoice;
  SChoiceCtrl maleChoice;
  SLabelCtrl raceCaption;
  SLabelCtrl raceLabel;
  SButtonCtrl changeRaceButton;
  SLabelCtrl pictureCaption;
  SImageCtrl portraitFrame;
  SPortraitCtrl portrait;
  SButtonCtrl previousPortraitButton;
  SButtonCtrl nextPortraitButton;
  SLabelCtrl skillsCaption;
  SLabelCtrl classCaption;
  SButtonCtrl chooseClassButton;
  SLabelCtrl skillsHint;
  SChoiceCtrl skillChoices[6];
  SButtonCtrl startButton;
  SButtonCtrl backButton;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  struct Arrangement;
  // The common builder and the inverted wide one: t percent of the text height per row.
  void BuildLayout(int32_t rowPercent, bool inverted);
  // The tall screen of codes 27 and 29.
  void BuildLayoutI9x16();
  void PlaceControls(const Arrangement& a);
  void OpenPicker(SWindow& picker, int32_t mode);
  void ClosePicker();
  // The name entry takes no more than the name label shows on its one line.
  void FitNamePicker();
  void ShowSex();
  void ShowPortrait();
  void PlayClick(bool second);
  int32_t StartGame();
};
