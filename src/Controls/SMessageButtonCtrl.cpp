/*
 * Sizes a button from its caption and the game's pieces, and returns its command on the press in
 * touch mode or on the release otherwise; 0 means no answer. Setup must run before Draw, which
 * uses the pieces it selects.
 */
#include "Controls/SMessageButtonCtrl.h"

#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"

SMessageButtonCtrl::SMessageButtonCtrl() {
  inputMask = kInputKeys | kInputPointer;
}

void SMessageButtonCtrl::Setup(const char* text, int32_t flag) {
  x = 0;
  y = 0;
  caption = text != nullptr ? text : "";
  command = flag;
  int32_t widest = 0;
  int32_t lines = 0;
  // Without a font the text width stays 0 and the button is 85 wide.
  if (font != nullptr) font->MeasureTextBlock(caption.c_str(), 1000, widest, lines);
  width = widest + 85;
  normalPieces = &game->messageButton;
  pressedPieces = &game->messageButtonPressed;
  const SMediaObject* left = pressedPieces->pieces[0];
  height = left != nullptr ? left->GetHeight() : 0;
  // A plain assignment, so a pressed bit from an earlier use is dropped as well.
  state = kVisible | kInWindow;
}

int32_t SMessageButtonCtrl::OnPointerDown(int32_t px, int32_t py) {
  // In touch mode a button stays pressed after it fired: the next press only releases it.
  if (state & kPressed) {
    Release();
    return 0;
  }
  if (!HitTest(px, py)) return 0;
  Press();
  return game->preferences.touchActionIsEnabled ? command : 0;
}

int32_t SMessageButtonCtrl::OnPointerUp(int32_t px, int32_t py) {
  // A release over the button answers, wherever the press went.
  if (state & kPressed) Release();
  return !game->preferences.touchActionIsEnabled && HitTest(px, py) ? command : 0;
}

void SMessageButtonCtrl::Draw() {
  const bool pressed = (state & kPressed) != 0;
  game->DrawThreePatch(pressed ? pressedPieces : normalPieces, true, x, y, width, height);
  if (font == nullptr) return;
  font->SetColors(kCaptionTopColour,
                  pressed ? game->messageButtonPressedTextColour : game->messageButtonTextColour);
  // With a height of 40 and text of 16 the caption starts 12 below the top, or 14 when pressed, so
  // it moves with the look.
  const int32_t top = y + (height - font->GetTextHeight()) / 2 + (pressed ? 2 : 0);
  font->DrawTextInRect(x, top, x + width, y + height, caption.c_str(), SFont::kCentred);
}
