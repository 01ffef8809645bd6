/*
 * Shows one item picture centred in the control and turns presses on it into the control's id.
 * SetItem caches the picture size and the count text, and Draw works from these at every frame.
 * The pressed state, set on pointer down, decides whether a later release counts.
 */
#include "Controls/SItemIconCtrl.h"

#include <algorithm>

#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SMediaObject.h"

// Without a picture the size stays at 100 by 100. A count of 1 or less leaves the text empty. The
// text is built here, so a later direct change of the count would not alter the number drawn.
void SItemIconCtrl::SetItem(SMediaObject* newPicture, SMediaVariant* newVariant, int32_t, int32_t newCount,
                            int32_t) {
  picture = newPicture;
  variant = newVariant;
  pictureW = pictureH = 100;
  if (picture != nullptr) {
    picture->Load();
    picture->GetSize(pictureW, pictureH);
  }
  count = newCount;
  mark = 0;
  countText_.clear();
  if (count > 1) {
    countText_ = std::to_string(count);
    NumberText::UseAltNumberGlyphs(countText_);
  }
}

int32_t SItemIconCtrl::OnPointerDown(int32_t px, int32_t py) {
  if (!HitTest(px, py)) {
    if ((state & kPressed) != 0) Release();
    return 0;
  }
  // One click gives the id once: here when touch action is enabled, otherwise on release inside
  // the control.
  if ((state & kPressed) == 0) Press();
  return TouchActionIsEnabled() ? id : 0;
}

int32_t SItemIconCtrl::OnPointerUp(int32_t px, int32_t py) {
  if ((state & kPressed) == 0) return 0;
  Release();
  return HitTest(px, py) && !TouchActionIsEnabled() ? id : 0;
}

void SItemIconCtrl::Draw() {
  if (display == nullptr) return;
  const SMediaObject* shown = picture;
  int32_t w = pictureW;
  int32_t h = pictureH;
  if (shown == nullptr) {
    shown = Context().Pictures().noItemPicture;
    if (shown != nullptr) shown->GetSize(w, h);
  }
  if (shown == nullptr) return;
  const int32_t px = x + (width - w) / 2;
  const int32_t py = y + (height - h) / 2;
  if (picture != nullptr)
    display->DrawColourised(shown, variant, px, py);
  else
    display->Draw(shown, px, py);
  if (picture == nullptr) return;
  if (count > 1 && font != nullptr) {
    const int32_t textH = font->GetTextHeight();
    // The margin is a tenth of the text height but at least 1: a height of 24 gives 2, a height of
    // 8 gives 1.
    const int32_t p = std::max(1, textH / 10);
    const int32_t descent = -font->GetDescent();
    font->DrawTextInRect(x, y + height - textH - descent - p, x + width - p, y + height, countText_.c_str(),
                         SFont::kRightAligned);
  }
  if (mark != 0) {
    if (const SMediaObject* solved = Context().Pictures().questSolvedMark) display->DrawKeyed(solved, x, y);
  }
}
