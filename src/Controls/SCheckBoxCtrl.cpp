/*
 * Sizes and draws a captioned check box and turns input into its command. Nothing here changes
 * checked, so the mark has to be set from outside. SetCaption needs the game, the font and the
 * final width beforehand, and it overwrites the height.
 */
#include "Controls/SCheckBoxCtrl.h"

#include <algorithm>

#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Game/SGame.h"

SCheckBoxCtrl::SCheckBoxCtrl() {
  inputMask = kInputKeys | kInputPointer;
}

int32_t SCheckBoxCtrl::BoxWidth() const {
  // Picture 0 gives the width for both styles, so the caption is placed by it even with
  // secondStyle.
  const Daxo::Image* off = game->checkBoxPictures[0];
  return off != nullptr ? off->width : 0;
}

void SCheckBoxCtrl::SetCaption(const char* text, int32_t commandId, uint32_t colour) {
  caption = text != nullptr ? text : "";
  command = commandId;
  captionColour = colour;
  pressedCaptionColour = kPressedCaptionColour;
  hotkeys.assign(1, 0);
  int32_t widest = 0;
  int32_t lines = 0;
  font->MeasureTextBlock(caption.c_str(), width - BoxWidth() - kCaptionGap, widest, lines);
  // An empty caption is as high as one line.
  lines = std::max(lines, 1);
  // Three lines with a line height of 16 and a text height of 14 give 2 * 16 + 14 = 46.
  height = (lines - 1) * font->GetLineHeight() + font->GetTextHeight();
}

int32_t SCheckBoxCtrl::OnKeyDown(int32_t gameKey) {
  return std::find(hotkeys.begin(), hotkeys.end(), gameKey) != hotkeys.end() ? command : 0;
}

int32_t SCheckBoxCtrl::OnPointerDown(int32_t px, int32_t py) {
  if (!HitTest(px, py)) {
    if (state & kPressed) Release();
    return 0;
  }
  // A repeated press without a release in between returns 0, so it cannot fire twice.
  if (state & kPressed) return 0;
  Press();
  return game->preferences.touchActionIsEnabled || fireOnPress != 0 ? command : 0;
}

int32_t SCheckBoxCtrl::OnPointerUp(int32_t px, int32_t py) {
  // A release over the box answers, wherever the press went.
  if (state & kPressed) Release();
  const bool firesOnRelease = !game->preferences.touchActionIsEnabled && fireOnPress == 0;
  return firesOnRelease && HitTest(px, py) ? command : 0;
}

void SCheckBoxCtrl::Draw() {
  const int style = secondStyle != 0 ? 2 : 0;
  const Daxo::Image* off = game->checkBoxPictures[style];
  // With secondStyle and checked both set, the index is 2 + 1 = 3.
  const Daxo::Image* picture = game->checkBoxPictures[style + (checked != 0 ? 1 : 0)];
  if (picture != nullptr && off != nullptr)
    display->DrawImage(x, y + (height - off->height) / 2, picture, false);
  if (font == nullptr) return;
  // Both bits are required, so a disabled box keeps captionColour.
  const bool pressed = (state & (kEnabled | kPressed)) == (kEnabled | kPressed);
  font->SetColors(pressed ? pressedCaptionColour : captionColour, 0xff000000u);
  font->DrawTextInRect(x + BoxWidth() + kCaptionGap, y, x + width, y + height, caption.c_str(), 0);
}
