/*
 * Fills a list with the class presets and shows the primary skills of the chosen one. A list row
 * carries its class number, which OnCommand copies to selectedClass; ShowClass then turns that
 * number into skill labels, tooltips and the skillNumbers the owner reads. Open always starts
 * again on the first class, so Relayout has to save the choice and put it back.
 */
#include "Dialogs/SDialogSelectClass.h"

#include "Controls/GameKey.h"
#include "Core/SFont.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Objects/SClasses.h"
#include "Objects/SSkills.h"

namespace {

// Sizes the list; never shown.
constexpr const char* kSelectClassListMeasure = " Mage de guerre";

// The x values count from the dialog's left edge, while the two gaps count from the control before
// them.
struct ClassLayout {
  int32_t width;
  int32_t titleX;
  int32_t separatorX;
  int32_t captionGap;  // between the separator and the caption
  int32_t buttonGap;
};

constexpr int32_t kSelectClassHeight = 700;
constexpr ClassLayout kSelectClassWide = {900, 50, 350, 70, 10};
constexpr ClassLayout kSelectClassNarrow = {750, 40, 300, 60, 15};

}  // namespace

SDialogSelectClass::SDialogSelectClass() = default;

SDialogSelectClass::~SDialogSelectClass() = default;

void SDialogSelectClass::Open() {
  ClearChildren();
  backgroundPicture = Context().Pictures().background;
  // Must precede the list code below, which divides the height that Layout gives the list.
  Layout(ScreenLayoutCode({"Dialogs/SDialogSelectClass", 62}));
  classList.Clear();
  for (int32_t number = 1; number <= SClasses::kCount; ++number)
    classList.AddValueItem(number, Context().Classes().Get(number).name);
  classList.top = 0;
  // Whole rows only, and zero rather than a division by zero when the row height isn't set.
  classList.visibleRows = classList.rowHeight > 0 ? classList.height / classList.rowHeight : 0;
  classList.selection = 0;
  // Rows count from 0 and classes from 1, so row 0 goes with class 1. ShowClass needs a valid
  // number here.
  selectedClass = 1;
  ShowClass();
}

void SDialogSelectClass::Layout(int32_t code) {
  using namespace DialogParts;
  const ClassLayout& l = code <= 26 ? kSelectClassWide : kSelectClassNarrow;
  Centre(*this, l.width, kSelectClassHeight);
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  const int32_t c = StoneCornerHeight(*this);

  PlaceStoneFrame(dialogFrame, *this);
  PlaceTitle(titleLabel, *this, x + l.titleX, y + 50, kPrompt);
  // Runs between the top and bottom corners: with corners of 20 pixels it is 700 - 40 = 660 long,
  // and the last pair of coordinates marks its final 8 pixels.
  PlaceLine(separator, *this, x + l.separatorX, y + c, 8, kSelectClassHeight - 2 * c, x + l.separatorX,
            y + kSelectClassHeight - c - 8);
  // The measuring text plus 16 pixels sets the width, not the class names themselves; the height
  // is one line per primary skill.
  classList.AddToWindowAt(this, x + 50, y + 80 + th, font->GetTextWidth(kSelectClassListMeasure) + 16,
                          SClass::kSkillCount * lh, kCommandList);
  classList.Setup(kTextTop, kListFill, nullptr);

  const int32_t captionX = x + l.separatorX + l.captionGap;
  PlaceTitle(captionLabel, *this, captionX, y + 100, kCaption);
  for (int32_t i = 0; i < SClass::kSkillCount; ++i)
    PlaceLabel(skillLabels[i], *this, captionX, y + 100 + th + lh + i * lh, 400, th, kTextTop, nullptr);

  PlaceOk(okButton, *this, x + 50, y + kSelectClassHeight - 126, kKeyUse);
  PlaceCancel(cancelButton, *this, x + 50 + kButtonWidth + l.buttonGap, y + kSelectClassHeight - 126);
}

// Call it after each change of selectedClass, or skillNumbers and the labels keep the previous
// class.
void SDialogSelectClass::ShowClass() {
  const SClass& row = Context().Classes().Get(selectedClass);
  for (int32_t i = 0; i < SClass::kSkillCount; ++i) {
    const int32_t skill = row.skills[i];
    skillNumbers[i] = skill;
    skillLabels[i].SetText(Context().Skills().GetName(skill));
    skillLabels[i].tooltipText = SSkills::skillDescriptions[skill];
  }
}

void SDialogSelectClass::Relayout() {
  // Both values are read before Open, which resets them to the first row and class.
  const int32_t row = classList.selection;
  const int32_t chosen = selectedClass;
  Open();
  classList.SetSelection(row);
  selectedClass = chosen;
  ShowClass();
}

int32_t SDialogSelectClass::OnCommand(int32_t command) {
  // Neither button alters the selection, so after Cancel selectedClass still holds the last class
  // clicked and the owner must go by the command.
  if (command == DialogParts::kCommandOk || command == DialogParts::kCommandCancel)
    return DialogParts::Close(*this, command);
  if (command != kCommandList) return 0;
  DialogParts::PlaySelectionClick(*this);
  selectedClass = classList.GetSelectedValue();
  ShowClass();
  return 0;
}
