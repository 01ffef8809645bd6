/*
 * Lays out a title and a body as pages once, then draws the page chosen. Setup empties the text
 * and resets singleLineTitle, so that flag is set between Setup and SetText. SetText measures with
 * the current font, position, size and insets, and has to run again when one of them changes. Draw
 * shows the title on page 0 only.
 */
#include "Controls/STextPanelCtrl.h"

#include <algorithm>

#include "Core/SFont.h"
#include "Display/Display.h"

void STextPanelCtrl::Setup(uint32_t titleTop, uint32_t bodyTopColour, uint32_t shade, bool fill,
                           int32_t insetLeftRight, int32_t insetTopBottom, uint32_t titleMarked,
                           uint32_t titleSpecial) {
  titleColour = titleTop;
  bodyColour = bodyTopColour;
  shadeColour = shade;
  fillBackground = fill;
  insetX = insetLeftRight;
  insetY = insetTopBottom;
  titleColourMarked = titleMarked;
  titleColourSpecial = titleSpecial;
  title.clear();
  pages.clear();
  page = 0;
  singleLineTitle = 0;
}

void STextPanelCtrl::SetText(const char* newTitle, const char* body, bool isMarked, bool isSpecial) {
  marked = isMarked;
  special = isSpecial;
  title = newTitle != nullptr ? newTitle : "";
  const int32_t textWidth = width - 2 * insetX;
  int32_t titleLines = 1;
  if (singleLineTitle == 0) {
    int32_t widest = 0;
    font->MeasureTextBlock(title.c_str(), textWidth, widest, titleLines);
  }
  const int32_t lineHeight = font->GetLineHeight();
  const int32_t gap = gapAfterTitle != 0 && !title.empty() ? 1 : 0;
  bodyTop = y + insetY + lineHeight * (titleLines + gap);
  // With height 200, insetY 10, 20 pixel lines, two title lines and a gap, bodyTop is y + 70; page
  // 0 holds (200 - 70) / 20 = 6 lines and later pages 180 / 20 = 9.
  const int32_t firstCapacity = lineHeight > 0 ? (y + height - bodyTop) / lineHeight : 0;
  const int32_t pageCapacity = lineHeight > 0 ? (height - 2 * insetY) / lineHeight : 0;

  std::string copy = body != nullptr ? body : "";
  // The page loop below splits at '\r' alone.
  std::replace(copy.begin(), copy.end(), '\n', '\r');
  std::string wrapped;
  font->WrapText(copy.c_str(), textWidth, wrapped);

  pages.clear();
  // A title that leaves no room gives the body a page of its own.
  if (firstCapacity <= 0) pages.emplace_back();
  std::string current;
  int32_t held = 0;
  size_t start = 0;
  while (start < wrapped.size()) {
    size_t end = wrapped.find('\r', start);
    if (end == std::string::npos) end = wrapped.size();
    current.append(wrapped, start, end - start);
    current += '\r';
    ++held;
    start = end + 1;
    // Once a page is in the list, even the empty one above, the full page capacity applies.
    const int32_t capacity = pages.empty() ? firstCapacity : pageCapacity;
    // A page always takes at least one line, so a panel smaller than a line still pages.
    if (held >= std::max(capacity, 1)) {
      pages.push_back(std::move(current));
      // A moved-from string holds an unspecified value, so it is emptied before reuse.
      current.clear();
      held = 0;
    }
  }
  if (!current.empty()) pages.push_back(std::move(current));
  // An empty body still gets a page, so page 0 exists.
  if (pages.empty()) pages.emplace_back();
  page = 0;
}

void STextPanelCtrl::Draw() {
  if (fillBackground != 0) display->FillRect(shadeColour, x, y, width, height);
  const int32_t left = x + insetX;
  const int32_t right = x + width - insetX + 1;
  if (page == 0) {
    // Special wins over marked when both are set.
    const uint32_t colour = special != 0 ? titleColourSpecial : marked != 0 ? titleColourMarked : titleColour;
    font->SetColors(colour, shadeColour);
    const uint32_t flags = singleLineTitle != 0 ? uint32_t(SFont::kSingleLine) : 0u;
    font->DrawTextInRect(left, y + insetY, right, y + height, title.c_str(), flags);
  }
  // Owners keep the page below the page count; any other page shows no body.
  if (page < 0 || size_t(page) >= pages.size()) return;
  font->SetColors(bodyColour, shadeColour);
  const int32_t top = page == 0 ? bodyTop : y + insetY;
  font->DrawTextInRect(left, top, right, y + height, pages[size_t(page)].c_str(), 0);
}
