/*
 * Sizes a modal box from its measured text and the buttons of a bit mask, then turns keys, clicks
 * and button commands into one answer. Show builds the child list and the layout, and the input
 * handlers go by which buttons are in that list. Answers run through OnCommand, which handles the
 * paging commands itself and hands the others to the parent. Attach must run before Show, because
 * buttons are found through the flag table it fills.
 */
#include "Controls/SMessageBox.h"

#include <algorithm>
#include <bit>

#include "Controls/DialogText.h"
#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Game/SControlPictures.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"

// Entry i belongs to the flag 1 << i, so the order must follow the enum: "Open" is entry 7 and
// kOpen is 128.
const char* const SMessageBox::kCaptions[kButtonCount] = {"OK",   "Cancel", "Yes",  "No",     "Continue",
                                                          "Left", "Right",  "Open", "Disarm", "Force"};

SMessageBox::SMessageBox() = default;

SMessageBox::~SMessageBox() {
  // Without the flag the body stays with whoever passed it in.
  if (ownsBody != 0) delete body;
}

void SMessageBox::Attach(SGame* owner) {
  SWindow::Attach(owner);
  for (int i = 0; i < kButtonCount; ++i) {
    buttonFlags[i] = 1 << i;
    buttons[i].Attach(this);
  }
}

SMessageButtonCtrl* SMessageBox::ButtonOf(int32_t flag) {
  // Compares whole values, so a combination such as 3 finds no button.
  for (int i = 0; i < kButtonCount; ++i)
    if (buttonFlags[i] == flag) return &buttons[i];
  return nullptr;
}

bool SMessageBox::IsShown(int32_t flag) {
  const SMessageButtonCtrl* button = ButtonOf(flag);
  return button != nullptr && (button->state & SCtrl::kInWindow) != 0;
}

void SMessageBox::AddButton(int32_t flag) {
  SMessageButtonCtrl* button = ButtonOf(flag);
  if (button == nullptr) return;
  // The pointer difference is the button's index and so picks its caption. Setup also moves the
  // button to the origin, so PlaceButtons has to follow.
  button->Setup(kCaptions[button - buttons], flag);
  AddChild(button);
}

int32_t SMessageBox::GetButtonRowWidth() const {
  int32_t row = 0;
  // Buttons of 100 and 120 give 100 + 13 + 120 = 233; no buttons give 0.
  for (size_t i = 0; i < children.size(); ++i) row += children[i]->width + (i > 0 ? kButtonGap : 0);
  return row;
}

void SMessageBox::PlaceButtons(int32_t left, int32_t top) {
  const SCtrl* continueButton = &buttons[4];
  int32_t offset = 0;
  for (SCtrl* button : children) {
    // Continue ignores the left start and sits in the middle of the box.
    button->x = button == continueButton ? x + (width - button->width) / 2 : x + left + offset;
    button->y = y + top;
    offset += button->width + kButtonGap;
  }
}

// The order matters: the buttons come first because their row sets the minimum width, then the
// text gives the size, the size comes before the position, and buttons and body are placed from
// that position.
void SMessageBox::Show(DialogText* text, int32_t mask, bool onScreen) {
  body = text;
  buttonMask = mask;
  ClearChildren();
  // IsShown reads this bit, so one left from an earlier Show would let a key answer with an absent
  // button.
  for (SMessageButtonCtrl& button : buttons) button.state &= ~SCtrl::kInWindow;
  buttonCount = std::popcount(uint32_t(mask) & 0xffffu);
  for (int i = 0; i < kButtonCount; ++i)
    if (mask & (1 << i)) AddButton(1 << i);

  const int32_t row = GetButtonRowWidth();
  const int32_t minimum = row + 30;
  const SExplorationHost* exploration = Context().Exploration();
  const int32_t wrapWidth =
      exploration != nullptr
          ? exploration->GetMessageWidth()
          : SExplorationHost::MessageWidth(Context().LogicalWidth(), Context().ScreenLayoutCode());
  int32_t widest = 0;
  // The height is capped at ten lines; longer text goes through the Continue paging in OnCommand.
  const int32_t lines = body != nullptr ? std::min(body->MeasureLines(wrapWidth, widest), kMaxLines) : 0;

  // A row of 233 gives a minimum of 263, so with text 200 wide the box becomes 353 and the text
  // area 293.
  width = std::max(std::max(widest, minimum) + 90, 300);
  const int32_t textWidth = width - 60;
  const int32_t textHeight = lines * font->GetLineHeight();
  height = textHeight + (buttonCount > 0 ? 166 : 100);
  int32_t textTop = 50;
  if (height < 170) {
    // Half of the missing height goes above the text. Two lines of 20 without buttons give 140, so
    // the text starts at 65 and the box grows to 170.
    textTop = (170 - height) / 2 + 50;
    height = 170;
  }
  centreOnScreen = onScreen ? 1 : 0;
  CentredPosition(&x, &y);
  // This equals (width - row) / 2: for 353 and 233 it is 45 + 15 = 60.
  PlaceButtons((width - minimum) / 2 + 15, textHeight + 69);

  if (body == nullptr) return;
  body->x = x + 30;
  body->y = y + textTop;
  body->width = textWidth;
  body->height = textHeight;
  body->revealAll = 1;
}

// Children and body hold screen positions, so they shift by as much as the box did; no size
// changes.
void SMessageBox::Relayout() {
  const int32_t oldX = x;
  const int32_t oldY = y;
  CentredPosition(&x, &y);
  for (SCtrl* child : children) {
    child->x += x - oldX;
    child->y += y - oldY;
  }
  if (body != nullptr) {
    body->x += x - oldX;
    body->y += y - oldY;
  }
}

void SMessageBox::Draw() {
  SPanels::DrawNinePatch(Context().GetDisplay(), &Context().Pictures().scrollFrame, true, x, y, width,
                         height);
  if (body != nullptr) body->Draw();
  for (SCtrl* button : children) button->Draw();
}

void SMessageBox::PlayClick(bool answer) {
  SSound* click =
      answer ? Context().Pictures().resultClickSound.get() : Context().Pictures().clickSound.get();
  if (Context().GetPreferences().clickSoundIsEnabled && Context().Sound() != nullptr && click != nullptr)
    Context().Sound()->PlaySound(click, 8, false, false);
}

int32_t SMessageBox::OnCommand(int32_t command) {
  const int32_t bodyHeight = body != nullptr ? body->height : 0;
  switch (command) {
    case kContinue:
      // Brings back the buttons of the mask before the text goes on. A Continue that is part of
      // the mask itself also ends here and does not reach the parent.
      RemoveChild(&buttons[4]);
      for (int i = 0; i < kButtonCount; ++i)
        if (buttonMask & (1 << i)) AddButton(1 << i);
      PlaceButtons((width - GetButtonRowWidth()) / 2, bodyHeight + 69);
      PlayClick(false);
      if (body != nullptr) body->Start();
      return 0;
    case DialogText::kAllShownCommand:
      return 0;
    case DialogText::kPageFullCommand:
      // Only Continue remains while a page waits. buttonMask is left alone, because the Continue
      // case rebuilds the row from it.
      for (SMessageButtonCtrl& button : buttons) RemoveChild(&button);
      AddButton(kContinue);
      PlaceButtons(0, bodyHeight + 69);
      return 0;
    default:
      PlayClick(true);
      if (parent != nullptr) return parent->OnCommand(command);
      // Without a parent, command 0 becomes 1, so that dismissing the box differs from the 0 that
      // means nothing happened.
      return command != 0 ? command : 1;
  }
}

// The order of the list is the priority.
int32_t SMessageBox::AnswerFirstShown(std::initializer_list<int32_t> flags) {
  for (int32_t flag : flags)
    if (IsShown(flag)) return OnCommand(flag);
  return 0;
}

int32_t SMessageBox::OnKeyDown(int32_t gameKey) {
  // A box without buttons is dismissed by any key.
  if (children.empty()) return OnCommand(0);
  const bool use = gameKey == kKeyUse;
  const bool cancel = gameKey == kKeyCancel;
  // With a single button, both keys choose it. Left and Right are not in the list and give 0.
  if (children.size() == 1 && (use || cancel)) return AnswerFirstShown({kContinue, kOk, kYes, kCancel, kNo});
  if (children.size() == 2 && IsShown(kCancel)) {
    if (use) return AnswerFirstShown({kForce, kDisarm, kOpen});
    if (cancel) return OnCommand(kCancel);
    return 0;
  }
  // With Yes and No shown, use answers Yes and cancel answers No; if Cancel is there too, it comes
  // before No.
  if (use) return AnswerFirstShown({kContinue, kOk, kYes});
  if (cancel) return AnswerFirstShown({kCancel, kNo});
  return 0;
}

int32_t SMessageBox::OnPointerDown(int32_t px, int32_t py) {
  // Without buttons, a click in the box dismisses it: here in touch mode, in OnPointerUp
  // otherwise, so one click does not answer twice.
  if (!children.empty()) return SWindow::OnPointerDown(px, py);
  const bool inside = px >= x && px < x + width && py >= y && py < y + height;
  return Context().GetPreferences().touchActionIsEnabled && inside ? OnCommand(0) : 0;
}

int32_t SMessageBox::OnPointerUp(int32_t px, int32_t py) {
  if (!children.empty()) return SWindow::OnPointerUp(px, py);
  const bool inside = px >= x && px < x + width && py >= y && py < y + height;
  return !Context().GetPreferences().touchActionIsEnabled && inside ? OnCommand(0) : 0;
}
