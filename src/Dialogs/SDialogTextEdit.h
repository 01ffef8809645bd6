#pragma once

#include <cstdint>
#include <string>

#include "Controls/SButtonCtrl.h"
#include "Controls/SEditCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

// The modal one-line entry of the character's name: a title, the field, OK (25) and Cancel (26).
// It decides nothing about the text; the owner reads the field after 25.
class SDialogTextEdit : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kMaxLength = 100;
  static constexpr int32_t kWidth = 600;
  static constexpr int32_t kHeight = 320;
  // The title both owners open the entry with.
  static constexpr const char* kNamePrompt = "The character's name:";

  SDialogTextEdit();
  ~SDialogTextEdit() override;

  // Keeps the title (null is empty) and rebuilds the dialog with an empty field.
  void Open(const char* title);
  // The text (cut to the field's maximum) into the field; null changes nothing. The caret toggles at
  // the next update.
  void SetText(const char* text);
  // The text typed so far.
  const std::string& GetText() const { return entryField.text; }

  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnChar(uint32_t character) override;

  SLabelCtrl titleLabel;
  std::string titleText;
  SFrameCtrl dialogFrame;
  SFrameCtrl entryFrame;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SEditCtrl entryField;

 private:
  void Layout();
};
