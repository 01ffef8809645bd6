#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controls/SButtonCtrl.h"
#include "Controls/SEditCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SWindow.h"

// The modal editor of one map note's text: a title, a one-line field, OK (25), Cancel (26) and, for a
// note that already existed, Delete (867). It knows nothing of notes: the game map writes the field
// before showing it and reads it after 25.
class MapNoteEdit : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;
  static constexpr int32_t kCommandDelete = 867;
  static constexpr int32_t kHeight = 320;
  static constexpr const char* kTitle = "Note";
  static constexpr const char* kDeleteCaption = "Delete the note";

  MapNoteEdit();
  ~MapNoteEdit() override;

  // The most characters the owner copies into the field.
  static constexpr size_t kBufferCharacters = 999;

  // Rebuilds the dialog with an empty field; Delete only for a note that already existed.
  void Open(bool newNote);
  // The dialog's width and its field's maximum length for a screen layout code (fatal outside 19..30).
  void Layout();
  void Relayout() override;
  int32_t OnCommand(int32_t command) override;
  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnChar(uint32_t character) override;

  SLabelCtrl titleLabel;
  SFrameCtrl dialogFrame;
  SFrameCtrl textFrame;
  SButtonCtrl okButton;
  SButtonCtrl cancelButton;
  SButtonCtrl deleteButton;
  SEditCtrl textField;
  std::string titleText;
  bool newNote = true;
};
