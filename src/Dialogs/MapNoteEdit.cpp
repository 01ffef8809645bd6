/*
 * Lets the player type or change one line of text and reports how the editing ended. Open rebuilds
 * the controls and empties the field, so an existing text has to be put in after it. Layout takes
 * its measures from the screen layout code and can run again through Relayout without losing the
 * text. Typed characters arrive through OnChar and Backspace through OnKeyDown, while the buttons
 * and Enter end in OnCommand, which hands the result to the parent with the text still in the
 * field.
 */
#include "Dialogs/MapNoteEdit.h"

#include "Controls/GameKey.h"
#include "Controls/Rgb565.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"

namespace {

constexpr uint32_t kMapNoteEditFieldBottom = 0xFF000000u;
constexpr uint32_t kCaptionShade = 0xFF585858u;
constexpr uint32_t kMapNoteEditCaptionPressed = 0xFFFFFFFFu;
// The caret colour is packed into 16 bits, unlike the 32-bit colours around it.
constexpr uint16_t kMapNoteEditCaretColour = Rgb565::FromRgb888(186, 186, 32);
constexpr uint32_t kMapNoteEditEnter = 13;
// The stone button holds one short word.
constexpr const char* kDeleteLabel = "Delete";

// Width, top (-1 centred) and maximum length by screen layout code.
struct EditorShape {
  int32_t width, top, maxLength;
};
EditorShape EditorShapeOf(int32_t code) {
  switch (code) {
    case 19:
    case 20:
      return {1650, -1, 200};
    case 21:
    case 24:
    case 26:
      return {1080, -1, 150};
    case 22:
    case 23:
    case 25:
      return {1420, 100, 150};
    case 27:
    case 29:
      return {750, 250, 150};
    case 28:
      return {1334, 20, 150};
    default:  // 30; the code was checked before
      return {1125, 20, 150};
  }
}

}  // namespace

MapNoteEdit::MapNoteEdit() = default;

MapNoteEdit::~MapNoteEdit() = default;

void MapNoteEdit::Open(bool isNew) {
  // Layout adds Delete only for an existing note, so the children of the last use are dropped
  // first. The newNote flag must also be set before Layout reads it.
  ClearChildren();
  titleText = kTitle;
  newNote = isNew;
  Layout();
  textField.text.clear();
  textField.caretOn = 0;
  textField.lastBlink = 0;
}

void MapNoteEdit::Layout() {
  using namespace DialogParts;
  const EditorShape shape = EditorShapeOf(ScreenLayoutCode({"Dialogs/MapNoteEdit", 66}));
  const int32_t w = shape.width;
  DialogParts::Centre(*this, w, kHeight);
  // Replaces the centred y for shapes with a fixed top. It comes before any control is placed,
  // since they all take their positions from y.
  if (shape.top >= 0) y = shape.top;
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  PlaceStoneFrame(dialogFrame, *this);
  PlaceLabel(titleLabel, *this, x + 40, y + 40, w - 80, th, kTitleTop, titleText.c_str());

  // The frame leaves 8 pixels on each side of the field: it starts at x + 32 against x + 40, and
  // is lh + 16 high.
  textFrame.AddToWindowAt(this, x + 32, y + 52 + th, w - 64, lh + 16, 0);
  textFrame.borderSet = &Context().Pictures().stone2Border;
  textFrame.edgeMask = SPanels::kAllEdges;
  textFrame.fill = 1;
  textFrame.fillColour = kListFill;

  textField.AddToWindowAt(this, x + 40, y + 60 + th, w - 80, lh, 0);
  textField.maxLength = shape.maxLength;
  textField.topColour = kTextTop;
  textField.bottomColour = kMapNoteEditFieldBottom;
  textField.caretColour = kMapNoteEditCaretColour;

  // The two buttons and the 15 pixels between them, centred; neither OK nor Delete has a key.
  const int32_t buttonsX = x + (w - (2 * kButtonWidth + 15)) / 2;
  // The 86 is the button height of 76 plus a gap of 10 above the border's corner piece.
  const int32_t buttonsY = y + kHeight - StoneCornerHeight(*this) - 86;
  PlaceOk(okButton, *this, buttonsX, buttonsY, kKeyNone);
  PlaceCancel(cancelButton, *this, buttonsX + kButtonWidth + 15, buttonsY);
  if (!newNote) {
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    deleteButton.AddToWindowAt(this, x + w - 260, y + kHeight - 70, 232, 52, kCommandDelete);
    deleteButton.SetupWithPicturePair(
        resources.GetOrFail<Daxo::Image>("controls/general/stonebutton"_picture),
        resources.GetOrFail<Daxo::Image>("controls/general/stonebuttonp"_picture), kDeleteLabel,
        kCommandDelete, 0);
    deleteButton.hotkeys.clear();
    deleteButton.normalTopColour = kTextTop;
    deleteButton.normalBottomColour = kCaptionShade;
    deleteButton.pressedTopColour = kMapNoteEditCaptionPressed;
    deleteButton.pressedBottomColour = kCaptionShade;
  }
}

void MapNoteEdit::Relayout() {
  // A change of screen shape keeps what was typed, even past the new shape's maximum.
  const std::string typed = textField.text;
  Layout();
  // The cut is at 999 characters, not at the shape's maximum: 180 characters typed under code 19
  // (maximum 200) survive a change to code 21 (maximum 150).
  textField.text = typed.substr(0, kBufferCharacters);
  textField.lastBlink = 0;
}

int32_t MapNoteEdit::OnCommand(int32_t command) {
  if (command == kCommandOk || command == kCommandCancel || command == kCommandDelete)
    return DialogParts::Close(*this, command);
  return 0;
}

int32_t MapNoteEdit::OnKeyDown(int32_t gameKey) {
  if (gameKey != kKeyBackspace) return SWindow::OnKeyDown(gameKey);
  // An empty field is left alone, since pop_back on an empty string is undefined.
  if (!textField.text.empty()) {
    textField.text.pop_back();
    textField.RestartCaret();
  }
  return 0;
}

int32_t MapNoteEdit::OnChar(uint32_t character) {
  // Only printable ASCII is taken. Other characters are dropped, including the one a Backspace may
  // send, which OnKeyDown has already dealt with.
  if (character >= 32 && character <= 126) {
    textField.AppendChar(char(character));
    return 0;
  }
  // Enter takes the same path as the OK button, with its click, although that button has no
  // hotkey.
  if (character == kMapNoteEditEnter) return OnCommand(kCommandOk);
  return 0;
}
