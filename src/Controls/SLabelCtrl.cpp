/*
 * Lays out a text block once and then draws it from the stored start position. Setting the text
 * refreshes that position; after a change of place, size, insets or alignment, UpdateLayout has to
 * be called again. It measures with the font, so the font must be set before any text is.
 */
#include "Controls/SLabelCtrl.h"

#include "Core/SFont.h"
#include "Display/Display.h"

void SLabelCtrl::SetText(const char* newText) {
  text = newText != nullptr ? newText : "";
  UpdateLayout();
}

void SLabelCtrl::SetTextString(const std::string& newText) {
  text = newText;
  UpdateLayout();
}

void SLabelCtrl::UpdateLayout() {
  int32_t widest = 0;
  int32_t lines = 0;
  font->MeasureTextBlock(text.c_str(), width - 2 * insetX, widest, lines);
  // Line height applies between lines only: with text height 20, line height 24 and 3 lines the
  // block is 68 high. Centred in a height of 100 without insets, it starts 16 below y.
  const int32_t block = font->GetTextHeight() + font->GetLineHeight() * (lines - 1);
  textX = x + insetX;
  textY = y;
  if ((align & kAlignMiddle) != 0) {
    const int32_t available = height - 2 * insetY;
    if (block < available) {
      textY = y + insetY + (available - block) / 2;
      return;
    }
  }
  // Top-aligned text takes no top inset.
  if ((align & kAlignBottom) != 0) textY = y + height - insetY - block;
}

int32_t SLabelCtrl::OnPointerDown(int32_t px, int32_t py) {
  return clickable != 0 ? FireOnTouchDown(px, py) : 0;
}

int32_t SLabelCtrl::OnPointerUp(int32_t px, int32_t py) {
  return clickable != 0 ? FireOnRelease(px, py) : 0;
}

void SLabelCtrl::Draw() {
  if (background != 0) display->FillRectAbgr(backgroundColour, x, y, width, height);
  uint32_t flags = SFont::kRightAligned;
  if ((align & kAlignLeft) != 0)
    flags = 0;
  else if ((align & kAlignCentre) != 0)
    flags = SFont::kCentred;
  const int32_t right = x + width;
  const int32_t bottom = y + height;
  if (outline != 0) {
    font->SetColors(0xFF000000u, 0xFF000000u);
    const int32_t o = font->GetOutlineSize();
    // The whole rectangle moves, so the outline follows the text for every alignment.
    const int32_t shifts[4][2] = {{o, 0}, {-o, 0}, {0, -o}, {0, o}};
    for (const auto& s : shifts)
      font->DrawTextInRect(textX + s[0], textY + s[1], right + s[0], bottom + s[1], text.c_str(), flags);
  }
  // Drawn after the four outline copies so that the coloured text lies on top of them.
  font->SetColors(topColour, bottomColour);
  font->DrawTextInRect(textX, textY, right, bottom, text.c_str(), flags);
}
