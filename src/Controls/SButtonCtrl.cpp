/*
 * Turns key and pointer input into the button's command, with 0 for nothing fired, and paints the
 * button from its state bits. The public set-ups all go through SetupPictures, which clears the
 * option flags, so keyed, hasDisabledPicture and fireOnPress must be set afterwards. Without a
 * picture set-up pictureMode stays 0 and Draw uses the strips. Touch mode and fireOnPress decide
 * whether the press or the release returns the command.
 */
#include "Controls/SButtonCtrl.h"

#include <algorithm>

#include "Controls/SPanels.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

SButtonCtrl::SButtonCtrl() {
  inputMask = kInputKeys | kInputPointer;
}

void SButtonCtrl::SetupPictures(SMediaObject* const* set, const Daxo::Image* normal,
                                const Daxo::Image* pressed, const char* text, int32_t commandId,
                                int32_t hotkey) {
  pictureMode = 1;
  pictureSet = set;
  normalImage = normal;
  pressedImage = pressed;
  // Null text means no caption, while an empty string still sets hasCaption. The set-ups that take
  // a text pass null on as an empty string, so they keep the caption on.
  hasCaption = text != nullptr ? 1 : 0;
  caption = text != nullptr ? text : "";
  command = commandId;
  hotkeys.assign(1, hotkey);
  keyed = 0;
  hasDisabledPicture = 0;
  fireOnPress = 0;
}

void SButtonCtrl::SetupWithPictureSet(SMediaObject* const* set, const char* text, int32_t commandId,
                                      uint32_t normalTop, uint32_t normalBottom, uint32_t pressedTop,
                                      uint32_t pressedBottom, int32_t hotkey) {
  SetupPictures(set, nullptr, nullptr, text != nullptr ? text : "", commandId, hotkey);
  normalTopColour = normalTop;
  normalBottomColour = normalBottom;
  pressedTopColour = pressedTop;
  pressedBottomColour = pressedBottom;
}

void SButtonCtrl::SetupWithPicturePair(const Daxo::Image* normal, const Daxo::Image* pressed,
                                       const char* text, int32_t commandId, int32_t hotkey) {
  SetupPictures(nullptr, normal, pressed, text != nullptr ? text : "", commandId, hotkey);
  normalTopColour = kPairNormalTop;
  normalBottomColour = kPairBottom;
  pressedTopColour = kPairPressedTop;
  pressedBottomColour = kPairBottom;
}

void SButtonCtrl::SetupIconSet(SMediaObject* const* set, int32_t commandId, int32_t hotkey) {
  SetupPictures(set, nullptr, nullptr, nullptr, commandId, hotkey);
}

void SButtonCtrl::SetupIconPair(const Daxo::Image* normal, const Daxo::Image* pressed, int32_t commandId,
                                int32_t hotkey) {
  SetupPictures(nullptr, normal, pressed, nullptr, commandId, hotkey);
}

void SButtonCtrl::Create(SWindow* window, const Daxo::Image* normal, const Daxo::Image* pressed, int32_t px,
                         int32_t py, int32_t w, int32_t h, int32_t commandId) {
  AddToWindowAt(window, px, py, w, h, 0);
  SetupPictures(nullptr, normal, pressed, nullptr, commandId, 0);
}

bool SButtonCtrl::LooksPressed() const {
  return (state & (kPressed | kHighlighted)) != 0 || (state & kEnabled) == 0;
}

int32_t SButtonCtrl::OnKeyDown(int32_t gameKey) {
  return std::find(hotkeys.begin(), hotkeys.end(), gameKey) != hotkeys.end() ? command : 0;
}

int32_t SButtonCtrl::OnPointerDown(int32_t px, int32_t py) {
  if (!HitTest(px, py)) {
    // A press elsewhere clears a pressed state left over from an earlier press.
    if (state & kPressed) Release();
    return 0;
  }
  if (fireOnPress == 0 && (state & kPressed) == 0) Press();
  return Context().GetPreferences().touchActionIsEnabled || fireOnPress != 0 ? command : 0;
}

int32_t SButtonCtrl::OnPointerUp(int32_t px, int32_t py) {
  // A pointer pressed elsewhere and released over this button does nothing, because the button was
  // not pressed first.
  if ((state & kPressed) == 0) return 0;
  if (fireOnPress == 0) Release();
  // In touch mode the press has already returned the command, so the release must not return it
  // again. Otherwise letting go outside the button cancels the click.
  const bool firesOnRelease = !Context().GetPreferences().touchActionIsEnabled && fireOnPress == 0;
  return firesOnRelease && HitTest(px, py) ? command : 0;
}

void SButtonCtrl::Draw() {
  const bool looksPressed = LooksPressed();
  if (pictureMode != 0 && normalImage != nullptr) {
    const Daxo::Image* image = looksPressed && pressedImage != nullptr ? pressedImage : normalImage;
    display->DrawImageScaled(x, y, image, image->width, image->height, width, height);
  } else if (pictureMode != 0 && pictureSet != nullptr) {
    const SMediaObject* picture = pictureSet[looksPressed ? 1 : 0];
    // Without hasDisabledPicture a disabled button shows the pressed picture, since LooksPressed
    // is true for it.
    if ((state & kEnabled) == 0 && hasDisabledPicture != 0) picture = pictureSet[2];
    if (keyed != 0)
      display->DrawScaledKeyed(picture, x, y, width, height);
    else
      display->DrawScaled(picture, x, y, width, height);
  } else if (pictureMode == 0) {
    SPanels::DrawThreePatch(Context().GetDisplay(), looksPressed ? pressedStrip : normalStrip, keyed != 0, x,
                            y, width, height);
  }
  if (hasCaption == 0 || font == nullptr) return;
  const bool enabled = (state & kEnabled) != 0;
  // The caption follows kPressed, not LooksPressed: an enabled, highlighted button keeps its
  // normal caption colours, and a disabled one takes the pressed colours without the shift.
  const bool pressed = (state & kPressed) != 0;
  if (enabled && !pressed)
    font->SetColors(normalTopColour, normalBottomColour);
  else
    font->SetColors(pressedTopColour, pressedBottomColour);
  // While pressed, the left edge moves by 2 and the right edge stays, so the centred text moves 1
  // pixel right, and its top moves 1 pixel down.
  const int32_t shift = pressed ? 1 : 0;
  const int32_t top = y + (height - font->GetTextHeight()) / 2;
  font->DrawTextInRect(x + captionOffset + 2 * shift, top + shift, x + width, top + height, caption.c_str(),
                       SFont::kCentred);
}
