/*
 * Lays out, draws and fires one line made of a prefix and a wrapped text. The setup methods go
 * through Setup, which stores the values and runs Layout; Layout turns text, key and width into
 * the prefix width, line count and height that Draw uses. Layout measures with the font, so the
 * font and the width must be set before a setup or SetText. The input methods return the command
 * id, or 0 for nothing.
 */
#include "Controls/SChoiceCtrl.h"

#include <algorithm>

#include "Core/SFont.h"

void SChoiceCtrl::Setup(const char* newText, char keyCharacter, int32_t command, uint32_t normal,
                        uint32_t highlight, uint32_t shade) {
  text = newText != nullptr ? newText : "";
  key[0] = keyCharacter;
  id = command;
  normalColour = normal;
  highlightColour = highlight;
  shadeColour = shade;
  // OnKeyDown turns key 0 away before it searches, so this entry cannot match.
  hotkeys.assign(1, 0);
  Layout();
}

void SChoiceCtrl::SetupNumbered(const char* newText, char keyCharacter, int32_t command, int32_t px,
                                int32_t py, int32_t w, int32_t h, uint32_t normal, uint32_t shade) {
  // The rectangle goes first because Setup wraps the text to the width; Layout then replaces the
  // height given here.
  x = px;
  y = py;
  width = w;
  height = h;
  Setup(newText, keyCharacter, command, normal, kHighlightColour, shade);
}

void SChoiceCtrl::SetupBulleted(const char* newText, int32_t command, uint32_t normal, uint32_t highlight,
                                uint32_t shade) {
  Setup(newText, '\0', command, normal, highlight, shade);
}

void SChoiceCtrl::Create(const char* newText, int32_t command, int32_t px, int32_t py, int32_t w, int32_t h,
                         int32_t hotkey) {
  x = px;
  y = py;
  width = w;
  height = h;
  Setup(newText, '\0', command, kNormalColour, kHighlightColour, kMenuShadeColour);
  // Must follow Setup, which resets the hotkeys.
  hotkeys.assign(1, hotkey);
}

void SChoiceCtrl::SetText(const char* newText) {
  text = newText != nullptr ? newText : "";
  // Without a key character, Layout and Draw switch to the bullet.
  key[0] = '\0';
  Layout();
}

void SChoiceCtrl::Layout() {
  if (key[0] != '\0') {
    // Every numbered line keeps the width of the widest key prefix, so the texts line up.
    prefixWidth = 0;
    keyWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
      const char withSpace[4] = {digit, ')', ' ', '\0'};
      const char plain[3] = {digit, ')', '\0'};
      prefixWidth = std::max(prefixWidth, font->GetAdvanceWidth(withSpace));
      keyWidth = std::max(keyWidth, font->GetAdvanceWidth(plain));
    }
  } else {
    prefixWidth = font->GetAdvanceWidth(bullet);
  }
  int32_t widest = 0;
  font->MeasureTextBlock(text.c_str(), width - prefixWidth, widest, lines);
  // With a text height of 20 and a line height of 24, three lines give 20 + 24 * 2 = 68.
  height = font->GetTextHeight() + font->GetLineHeight() * (lines - 1);
}

int32_t SChoiceCtrl::OnKeyDown(int32_t gameKey) {
  if (gameKey == 0) return 0;
  return std::find(hotkeys.begin(), hotkeys.end(), gameKey) != hotkeys.end() ? id : 0;
}

int32_t SChoiceCtrl::OnChar(uint32_t character) {
  // The cast through uint8_t keeps a key above 127 from turning negative where char is signed.
  return key[0] != '\0' && character == uint32_t(uint8_t(key[0])) ? id : 0;
}

int32_t SChoiceCtrl::OnPointerDown(int32_t px, int32_t py) {
  if (!HitTest(px, py)) {
    if ((state & kPressed) != 0) Release();
    return 0;
  }
  if ((state & kPressed) == 0) Press();
  // The press fires in touch mode and the release otherwise, so one click does not fire twice.
  return TouchActionIsEnabled() ? id : 0;
}

int32_t SChoiceCtrl::OnPointerUp(int32_t px, int32_t py) {
  if ((state & kPressed) == 0) return 0;
  Release();
  return !TouchActionIsEnabled() && HitTest(px, py) ? id : 0;
}

void SChoiceCtrl::Draw() {
  const bool lit = (state & kEnabled) != 0 && (state & (kPressed | kHighlighted)) != 0;
  font->SetColors(lit ? highlightColour : normalColour, shadeColour);
  if (key[0] != '\0')
    font->DrawTextInRect(x, y, x + keyWidth, y + height, key, SFont::kRightAligned);
  else
    font->DrawTextInRect(x, y, x + prefixWidth, y + height, bullet, 0);
  font->DrawTextInRect(x + prefixWidth, y, x + width, y + height, text.c_str(), 0);
}
