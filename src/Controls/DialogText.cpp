/*
 * Text waits in pendingLines and moves line by line into visibleLines, which Draw paints from the
 * top row down. Setup must come first, once the control has its font and final size, because it
 * derives the bullet width and row count that wrapping and revealing use. AddText and
 * AddBlankLines then fill the queue and Start begins a page. RevealNextLine, called from Start,
 * Update or RevealAll, does the moving, decides when the page ends and reports that to the owner.
 */
#include "Controls/DialogText.h"

#include <algorithm>
#include <cstring>

#include "Controls/SWindow.h"
#include "Core/SFont.h"
#include "Daxo/Memory/FatalError.h"
#include "Display/Display.h"
#include "Game/SGameContext.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

}  // namespace

DialogText::DialogText() {
  inputMask = kInputPointer | kInputUpdate;
}

void DialogText::Setup(uint32_t colour0, uint32_t colour1, uint32_t colour2, uint32_t bottomColour,
                       SMediaObject* background, bool centredLines) {
  colours[0] = colour0;
  colours[1] = colour1;
  colours[2] = colour2;
  colours[3] = bottomColour;
  backgroundPicture = background;
  centred = centredLines ? 1 : 0;
  // The background is switched off even when a picture is given, so an owner that wants it drawn
  // sets drawBackground after Setup.
  drawBackground = 0;
  // A control that was never attached has no face to measure with, as a font without one.
  if (font == nullptr) FATAL_ERROR("Core/SFont", 531);
  lineHeight = font->GetLineHeight();
  bulletWidth = font->GetAdvanceWidth(kBullet);
  // Only whole rows count: a height of 100 with 18-pixel lines gives 5 rows and leaves 10 pixels
  // without text.
  const int32_t rows = lineHeight > 0 ? height / lineHeight : 0;
  visibleLines.resize(size_t(std::max(rows, 0)));
  revealedOnPage = 0;
  writePosition = 0;
  reservedRows = 0;
  revealState = kIdle;
}

void DialogText::Clear() {
  for (Line& line : visibleLines) line.text.clear();
  pendingLines.clear();
  revealedOnPage = 0;
  writePosition = 0;
  reservedRows = 0;
  revealState = kIdle;
}

void DialogText::AddText(const char* text, int32_t colourIndex, bool bullet) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  if (length == 0) return;
  if (font == nullptr) FATAL_ERROR("Core/SFont", 531);
  const int32_t maxWidth = width - bulletWidth;
  bool first = true;
  size_t i = 0;
  while (i < length) {
    int32_t lineWidth = 0;
    bool newline = false;
    const size_t end = font->FindLineBreak(text, length, i, maxWidth, lineWidth, true, newline);
    // Only the first wrapped line carries the bullet; unless centred, Draw indents the others by
    // bulletWidth too, so the paragraph lines up.
    pendingLines.push_back(Line{std::string(text + i, end - i), colourIndex, uint8_t(bullet && first)});
    first = false;
    const size_t start = i;
    i = end;
    while (i < length && IsBlank(text[i])) ++i;
    if (i == start) ++i;  // a break that did not advance would repeat forever
  }
}

void DialogText::AddBlankLines(int32_t n) {
  // HasText compares with exactly this one space, so another filler would count as real text.
  for (int32_t i = 0; i < n; ++i) pendingLines.push_back(Line{" ", 1, 0});
}

void DialogText::Start() {
  if (revealState == kRevealing) return;
  // writePosition is kept, so a new page continues below the text already shown. With an empty
  // queue no command is sent.
  revealedOnPage = 0;
  if (pendingLines.empty()) return;
  revealState = kRevealing;
  if (revealAll != 0) {
    RevealAll();
    return;
  }
  nextRevealTime = game != nullptr ? Context().Milliseconds() : 0;
  RevealNextLine();
}

int32_t DialogText::MeasureLines(int32_t wrapWidth, int32_t& widest) const {
  widest = 0;
  if (font == nullptr) return 0;
  int32_t total = 0;
  for (const Line& line : pendingLines) {
    int32_t lineWidest = 0;
    int32_t lines = 0;
    font->MeasureTextBlock(line.text.c_str(), wrapWidth, lineWidest, lines);
    total += lines;
    widest = std::max(widest, lineWidest);
  }
  return total;
}

bool DialogText::HasText() const {
  return std::any_of(pendingLines.begin(), pendingLines.end(),
                     [](const Line& line) { return line.text != " "; });
}

void DialogText::ScrollUp() {
  if (visibleLines.empty()) return;
  for (size_t i = 0; i + 1 < visibleLines.size(); ++i) visibleLines[i] = std::move(visibleLines[i + 1]);
  // A moved-from string has unspecified contents, so the last row is emptied explicitly. Callers
  // correct writePosition themselves.
  visibleLines.back().text.clear();
}

void DialogText::RevealNextLine() {
  const int32_t rows = int32_t(visibleLines.size());
  // With 5 rows and 1 reserved, capacity is 4. The first page fills rows 0 to 3 and "..." goes to
  // row 4. On the next page each line scrolls the rows and lands in row 4, leaving writePosition
  // at 5; after four lines one more call scrolls again, so the page ends in rows 0 to 3.
  const int32_t capacity = rows - reservedRows;
  // Without a free row there is nowhere to write: the owner sizes the control first.
  if (rows <= 0 || capacity <= 0) FATAL_ERROR("Controls/DialogText", 307);
  if (revealedOnPage < capacity && !pendingLines.empty()) {
    Line line = std::move(pendingLines.front());
    pendingLines.pop_front();
    ++revealedOnPage;
    if (writePosition >= rows) {
      ScrollUp();
      writePosition = rows - 1;
    }
    visibleLines[size_t(writePosition++)] = std::move(line);
  } else if (writePosition > capacity) {
    // The page is revealed but its last lines sit in reserved rows: move them up first.
    ScrollUp();
    --writePosition;
  } else {
    FATAL_ERROR("Controls/DialogText", 307);
  }
  // While text still sits in reserved rows the state stays kRevealing, so later calls go on
  // scrolling before the page counts as finished.
  if (writePosition > capacity) return;
  if (revealedOnPage >= capacity && !pendingLines.empty()) {
    revealState = kPageFull;
    if (writePosition < rows && HasText()) visibleLines[size_t(writePosition++)] = Line{"...", 0, 0};
    Notify(kPageFullCommand);
  } else if (pendingLines.empty()) {
    revealState = kIdle;
    Notify(kAllShownCommand);
  }
}

void DialogText::RevealAll() {
  while (revealState == kRevealing) RevealNextLine();
}

int32_t DialogText::Update() {
  if (game == nullptr) return 0;
  // Slow frames reveal several lines at once; the clock may wrap.
  while (revealState == kRevealing && int32_t(Context().Milliseconds() - nextRevealTime) >= 0) {
    RevealNextLine();
    // Adding the interval to the due time, not to the current time, lets late frames catch up: 250
    // ms late at 100 ms per line reveals 3 lines.
    nextRevealTime += uint32_t(revealInterval);
  }
  return 0;
}

void DialogText::Draw() {
  if (drawBackground != 0 && backgroundPicture != nullptr && display != nullptr)
    display->DrawTiled(backgroundPicture, x, y, width, height);
  if (font == nullptr) return;
  for (size_t r = 0; r < visibleLines.size(); ++r) {
    const Line& line = visibleLines[r];
    if (line.text.empty()) continue;
    const int32_t rowY = y + int32_t(r) * lineHeight;
    // An index outside 0..2 is clamped: 5 takes colour 2 and cannot reach the bottom colour in
    // slot 3.
    font->SetColors(colours[std::clamp(line.colourIndex, 0, 2)], colours[3]);
    if (centred != 0) {
      font->DrawTextInRect(x, rowY, x + width, rowY + lineHeight, line.text.c_str(), SFont::kCentred);
      continue;
    }
    if (line.bullet != 0)
      font->DrawTextInRect(x, rowY, x + width, rowY + lineHeight, kBullet, SFont::kSingleLine);
    font->DrawTextInRect(x + bulletWidth, rowY, x + width, rowY + lineHeight, line.text.c_str(), 0);
  }
}

void DialogText::Notify(int32_t command) {
  if (owner != nullptr) owner->OnCommand(command);
}
