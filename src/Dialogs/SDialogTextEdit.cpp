/*
 * Asks for a short name in a framed box and closes with OK or cancel. Open builds the dialog with
 * an empty field, so a starting text has to be given with SetText afterwards. Typed characters
 * arrive through OnChar and backspace through OnKeyDown; both change the text held in entryField,
 * which is where the result stays.
 */
#include "Dialogs/SDialogTextEdit.h"

#include "Controls/GameKey.h"
#include "Controls/Rgb565.h"
#include "Controls/SPanels.h"
#include "Core/SFont.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"

namespace {

constexpr uint32_t kTextEditFieldBottom = 0xFF000000u;
constexpr uint16_t kTextEditCaretColour = Rgb565::FromRgb888(186, 186, 32);
constexpr uint32_t kTextEditEnter = 13;

// Names take letters, digits, blanks, hyphens and apostrophes only.
bool IsNameCharacter(uint32_t c) {
  // Accented letters are refused too. All accepted values are plain ASCII, so OnChar can narrow
  // them to char without loss.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '\'';
}

}  // namespace

SDialogTextEdit::SDialogTextEdit() = default;

SDialogTextEdit::~SDialogTextEdit() = default;

void SDialogTextEdit::Open(const char* title) {
  titleText = title != nullptr ? title : "";
  ClearChildren();
  ScreenLayoutCode({"Dialogs/SDialogTextEdit", 66});
  Layout();
}

// Empties the field as well, so whoever lays the dialog out again must save the text first, as
// Relayout does.
void SDialogTextEdit::Layout() {
  using namespace DialogParts;
  DialogParts::Centre(*this, kWidth, kHeight);
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  PlaceStoneFrame(dialogFrame, *this);
  PlaceLabel(titleLabel, *this, x + 40, y + 40, 520, th, kTitleTop, titleText.c_str());

  entryFrame.AddToWindowAt(this, x + 32, y + 52 + th, 536, lh + 16, 0);
  entryFrame.borderSet = &Context().Pictures().stone2Border;
  entryFrame.edgeMask = SPanels::kAllEdges;
  entryFrame.fill = 1;
  entryFrame.fillColour = kListFill;

  // Sits 8 pixels inside the entry frame on every side: 40 against 32 across, 60 against 52 down,
  // and 16 less in width and height.
  entryField.AddToWindowAt(this, x + 40, y + 60 + th, 520, lh, 0);
  entryField.maxLength = kMaxLength;
  entryField.topColour = kTextTop;
  entryField.bottomColour = kTextEditFieldBottom;
  entryField.caretColour = kTextEditCaretColour;
  entryField.text.clear();

  // The two buttons and the 15 pixels between them, centred.
  const int32_t buttonsX = x + (kWidth - (2 * kButtonWidth + 15)) / 2;
  const int32_t buttonsY = y + kHeight - StoneCornerHeight(*this) - 86;
  // OK has no key: the use key types a blank here.
  PlaceOk(okButton, *this, buttonsX, buttonsY, kKeyNone);
  PlaceCancel(cancelButton, *this, buttonsX + kButtonWidth + 15, buttonsY);
}

// Null leaves the present text alone, while an empty string clears it. Just the length is limited
// here; the characters are not filtered as in OnChar.
void SDialogTextEdit::SetText(const char* text) {
  if (text == nullptr) return;
  // A name from a save is outside input: it never outgrows the field.
  entryField.text = text;
  if (entryField.text.size() > size_t(kMaxLength)) entryField.text.resize(size_t(kMaxLength));
  entryField.lastBlink = 0;
}

void SDialogTextEdit::Relayout() {
  // Both strings are copied because Open overwrites titleText and Layout clears the field.
  const std::string typed = entryField.text;
  const std::string title = titleText;
  Open(title.c_str());
  SetText(typed.c_str());
}

int32_t SDialogTextEdit::OnCommand(int32_t command) {
  if (command == DialogParts::kCommandOk || command == DialogParts::kCommandCancel)
    return DialogParts::Close(*this, command);
  return 0;
}

int32_t SDialogTextEdit::OnKeyDown(int32_t gameKey) {
  if (gameKey != kKeyBackspace) return SWindow::OnKeyDown(gameKey);
  // Backspace in an empty field is swallowed, since pop_back on an empty string is undefined.
  if (!entryField.text.empty()) {
    entryField.text.pop_back();
    entryField.RestartCaret();
  }
  return 0;
}

int32_t SDialogTextEdit::OnChar(uint32_t character) {
  if (IsNameCharacter(character)) {
    entryField.AppendChar(char(character));
    return 0;
  }
  // Enter confirms from here, as the OK button has no key of its own. Other characters are dropped
  // silently.
  if (character == kTextEditEnter) return OnCommand(DialogParts::kCommandOk);
  return 0;
}
