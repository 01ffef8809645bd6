/*
 * Measures both texts at each draw and places them side by side as one centred group.
 */
#include "Controls/SLabelValueCtrl.h"

#include "Core/SFont.h"

void SLabelValueCtrl::Draw() {
  const int32_t gap = font->GetAdvanceWidth("  ");
  int32_t labelWidth = 0;
  int32_t valueWidth = 0;
  int32_t lines = 0;
  font->MeasureTextBlock(label.c_str(), width, labelWidth, lines);
  font->MeasureTextBlock(value.c_str(), width - labelWidth - gap, valueWidth, lines);
  // With width 200, label 60, value 40 and gap 10, the group starts 45 right of x.
  const int32_t left = x + (width - valueWidth - labelWidth - gap) / 2;
  font->SetColors(labelColour, bottomColour);
  font->DrawTextInRect(left, y, left + labelWidth + gap, y + height, label.c_str(), 0);
  font->SetColors(valueColour, bottomColour);
  font->DrawTextInRect(left + labelWidth + gap, y, x + width, y + height, value.c_str(), 0);
}
