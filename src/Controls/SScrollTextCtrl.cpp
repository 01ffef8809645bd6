/*
 * Breaks a text into lines and moves them up with the game clock. SetText works out the lines, the
 * distance and the speed, so font, width and duration must be set before it. Update turns elapsed
 * time into position, and Draw places and fades the lines from that.
 */
#include "Controls/SScrollTextCtrl.h"

#include <algorithm>
#include <cstring>

#include "Core/SFont.h"
#include "Game/SGameContext.h"

uint32_t SScrollTextCtrl::Now() const {
  return game != nullptr ? Context().Milliseconds() : 0;
}

void SScrollTextCtrl::SetText(const char* newText) {
  bottomColour = SGameContext::kStandardTextColour;
  baseColour = kBaseColour;
  reachedEnd = 0;
  lines.clear();
  lineHeight = font->GetLineHeight();
  const char* source = newText != nullptr ? newText : "";
  const size_t length = std::strlen(source);
  size_t start = 0;
  while (start < length) {
    int32_t lineWidth = 0;
    bool newline = false;
    const size_t end = font->FindLineBreak(source, length, start, width, lineWidth, true, newline);
    lines.emplace_back(source + start, end - start);
    // Moves on by at least one character, or a break at start would loop for ever.
    start = std::max(end, start + 1);
    // Line ends and tabs between lines go, so blank lines vanish.
    while (start < length && (source[start] == '\r' || source[start] == '\n' || source[start] == '\t'))
      ++start;
  }
  // Five lines of 20 pixels give 80 to scroll, at 80 * 1000 / 7000 = 11.4 pixels a second with the
  // default duration.
  endPosition = (int32_t(lines.size()) - 1) * lineHeight;
  speed = float(endPosition) * 1000.0f / float(duration);
  exactPosition = 0.0f;
  position = 0;
  lastTime = Now();
}

int32_t SScrollTextCtrl::Update() {
  if (running == 0 || reachedEnd != 0) return 0;
  if (position == endPosition) {
    reachedEnd = 1;
    return 0;
  }
  const uint32_t now = Now();
  // The fraction is kept apart: 16 ms at 11.4 pixels a second is 0.18, which the whole-pixel
  // position would lose.
  exactPosition += float(now - lastTime) * 0.001f * speed;
  position = std::min(endPosition, int32_t(exactPosition));
  lastTime = now;
  return 0;
}

void SScrollTextCtrl::Draw() {
  const int32_t h = height;
  const int32_t a = lineHeight;
  // Zero until SetText has run; the loops and divisions below need a positive height.
  if (a <= 0) return;
  int32_t b = position;
  size_t i = 0;
  // Lines already scrolled out above are skipped.
  while (b > h + a) {
    b -= a;
    ++i;
  }
  for (; b >= 0; b -= a, ++i) {
    // b is how far line i has risen from the bottom edge. With height 100 and lines of 20, b = 110
    // gives 10 * 255 / 20 = 127, and b = 5 gives 63.
    uint32_t alpha = baseColour >> 24;
    if (b > h)
      alpha = uint32_t((a + h - b) * 255 / a);  // leaving at the top
    else if (b < a)
      alpha = uint32_t(b * 255 / a);  // entering at the bottom
    font->SetColors((baseColour & 0x00FFFFFFu) | alpha << 24, bottomColour);
    if (i < lines.size())
      font->DrawTextInRect(x, y + h - b, x + width, y + h - b + a, lines[i].c_str(), SFont::kCentred);
  }
}
