#include "Controls/SEditCtrl.h"

#include "Core/SFont.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

uint32_t SEditCtrl::Now() const {
  return game != nullptr ? Context().Milliseconds() : 0;
}

void SEditCtrl::AppendChar(char character) {
  if (maxLength < 0 || text.size() >= size_t(maxLength)) return;
  // After a character too wide for the field the rest is refused as well, until the text changes
  // (the owner deletes): a narrower letter taken after it would leave a gap in the word.
  if (widthRefused && (text != refusedText || width != refusedWidth)) widthRefused = false;
  // A NUL would end the text: it adds nothing.
  if (character != '\0' && !widthRefused) {
    text.push_back(character);
    if (font->GetAdvanceWidth(text.c_str()) > width) {
      text.pop_back();
      widthRefused = true;
      refusedText = text;
      refusedWidth = width;
    }
  }
  RestartCaret();
}

void SEditCtrl::RestartCaret() {
  caretOn = 1;
  lastBlink = Now();
}

int32_t SEditCtrl::Update() {
  const uint32_t now = Now();
  if (now - lastBlink >= kBlinkMs) {
    lastBlink = now;
    caretOn = caretOn != 0 ? 0 : 1;
  }
  return 0;
}

void SEditCtrl::Draw() {
  font->SetColors(topColour, bottomColour);
  font->DrawTextInRect(x, y, x + width, y + height, text.c_str(), 0);
  if (caretOn != 0)
    display->FillRect565(caretColour, x + font->GetAdvanceWidth(text.c_str()), y, kCaretWidth, height);
}
