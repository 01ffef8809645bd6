/*
 * Offers each skill as a line and keeps one of them lit and described. Every line has its own
 * command, and the commands array ties the two together: Open fills it, Layout hands the commands
 * to the lines, and SelectCommand searches it to turn a click back into a skill number.
 * selectedSkill is the only choice that has to survive a rebuild, so Relayout simply reopens on
 * it.
 */
#include "Dialogs/SDialogSelectSkill.h"

#include "Controls/GameKey.h"
#include "Core/SFont.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Objects/SSkills.h"

namespace {

constexpr uint32_t kHighlight = 0xFF1AFFFFu;

// In each row below the width is lineLength plus 100, a margin of 50 on both sides, and columns
// times linesPerColumn must hold every skill: 3 * 7 = 21 places for twenty.
struct SkillLayout {
  int32_t width;
  int32_t height;
  int32_t separatorY;
  int32_t lineLength;  // of the separator, from 50 pixels in
  int32_t columns;
  int32_t linesPerColumn;
};

constexpr SkillLayout kSelectSkillWide = {1200, 1000, 665, 1100, 2, 10};
constexpr SkillLayout kMedium = {1080, 1000, 665, 980, 2, 10};
constexpr SkillLayout kSelectSkillNarrow = {750, 1050, 670, 650, 2, 10};
constexpr SkillLayout kSelectSkillLow = {1125, 750, 480, 1025, 3, 7};

const SkillLayout& SkillLayoutOf(int32_t code) {
  // Indexed by the numeric value of the shape, so the order here has to follow the order of that
  // enumeration.
  static constexpr const SkillLayout* kByShape[] = {&kSelectSkillWide, &kMedium, &kSelectSkillNarrow,
                                                    &kSelectSkillLow};
  return *kByShape[int(DialogParts::ShapeOf(code))];
}

}  // namespace

SDialogSelectSkill::SDialogSelectSkill() = default;

SDialogSelectSkill::~SDialogSelectSkill() = default;

void SDialogSelectSkill::Open(int32_t skill) {
  commands[0] = 0;
  // Skill 1 gets command 63, skill 2 gets 64 and so on. This is done before Layout, which passes
  // these commands to the lines.
  for (int32_t k = 1; k < kLineCount; ++k) commands[k] = kFirstCommand - 1 + k;
  ClearChildren();
  backgroundPicture = Context().Pictures().background;
  Layout(ScreenLayoutCode({"Dialogs/SDialogSelectSkill", 68}));
  selectedSkill = skill;
  // A number outside the lines becomes command 0, which belongs to no line, so nothing is lit and
  // selectedSkill keeps the value set above.
  SelectCommand(skill >= 1 && skill < kLineCount ? commands[skill] : 0);
  ShowDescription(selectedSkill);
}

void SDialogSelectSkill::Layout(int32_t code) {
  using namespace DialogParts;
  const SkillLayout& l = SkillLayoutOf(code);
  Centre(*this, l.width, l.height);
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  const int32_t c = StoneCornerHeight(*this);

  PlaceStoneFrame(dialogFrame, *this);
  PlaceTitle(titleLabel, *this, x + 50, y + 40, kPrompt);

  // Columns 20 pixels apart across the separator's length, the first line 20 pixels under the title.
  const int32_t columnWidth = (l.lineLength - 20 * (l.columns - 1)) / l.columns;
  // Fills a column from top to bottom before the next. With 10 lines per column, skill 12 gives 11
  // / 10 = 1 and 11 % 10 = 1, the second line of the second column. In the low layout a column is
  // (1025 - 40) / 3 = 328 pixels wide.
  for (int32_t k = 1; k < kLineCount; ++k) {
    const int32_t column = (k - 1) / l.linesPerColumn;
    const int32_t row = (k - 1) % l.linesPerColumn;
    SChoiceCtrl& line = skillLines[k];
    line.AddToWindowAt(this, x + 50 + column * (columnWidth + 20), y + 60 + th + row * lh, columnWidth, th,
                       0);
    line.SetupBulleted(Context().Skills().GetName(k), commands[k], kTextTop, kHighlight, kShade);
    line.tooltipText = SSkills::skillDescriptions[k];
  }

  // The caption 20 pixels under the separator, the description 10 under the caption, leaving room for
  // the buttons on the right.
  const int32_t separatorY = y + l.separatorY;
  // The 28 is the separator's own 8 pixels plus the gap of 20.
  PlaceTitle(descriptionCaption, *this, x + 50, separatorY + 28, kCaption);
  // The height has room for three lines of text.
  PlaceLabel(descriptionLabel, *this, x + 50, separatorY + 38 + th, l.lineLength - 232, th + 2 * lh, kTextTop,
             nullptr);

  // Cancel ends where the separator ends; both buttons sit midway between it and the bottom border.
  const int32_t belowSeparator = separatorY + 8;
  const int32_t buttonsY = belowSeparator + (y + l.height - c - belowSeparator - kButtonHeight) / 2;
  const int32_t cancelX = x + 50 + l.lineLength - kButtonWidth;
  PlaceOk(okButton, *this, cancelX - 106, buttonsY, kKeyUse);
  PlaceCancel(cancelButton, *this, cancelX, buttonsY);
  PlaceLine(separator, *this, x + 50, separatorY, l.lineLength, 8, x + 50 + l.lineLength, separatorY);
}

// Visits all lines instead of stopping at the match, because the line lit before must lose its
// highlight. The commands differ, so at most one line ends up lit.
int32_t SDialogSelectSkill::SelectCommand(int32_t command) {
  for (int32_t k = 1; k < kLineCount; ++k) {
    if (commands[k] == command) {
      selectedSkill = k;
      skillLines[k].state |= SCtrl::kHighlighted;
      ShowDescription(k);
    } else {
      skillLines[k].state &= ~SCtrl::kHighlighted;
    }
  }
  return command;
}

// The skill returned is used without a null check, so the number has to be one that GetSkill
// knows.
void SDialogSelectSkill::ShowDescription(int32_t skill) {
  descriptionLabel.SetText(Context().Skills().GetSkill(skill)->description);
}

void SDialogSelectSkill::Relayout() {
  Open(selectedSkill);
}

int32_t SDialogSelectSkill::OnCommand(int32_t command) {
  if (command == DialogParts::kCommandOk || command == DialogParts::kCommandCancel)
    return DialogParts::Close(*this, command);
  if (command < kFirstCommand || command >= kFirstCommand + SSkills::kCount) return 0;
  DialogParts::PlaySelectionClick(*this);
  SelectCommand(command);
  return 0;
}
