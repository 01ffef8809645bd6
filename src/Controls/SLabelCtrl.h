#pragma once

#include <cstdint>
#include <string>

#include "Controls/SCtrl.h"

// A word-wrapped text in a rectangle with alignment, insets, gradient colours, an optional black
// outline and background. Fires by the touch-action rule only when clickable.
class SLabelCtrl : public SCtrl {
 public:
  // Alignment bits: horizontal left, else centred, else right; vertical centre or bottom.
  static constexpr int32_t kAlignLeft = 0x1;
  static constexpr int32_t kAlignCentre = 0x2;
  static constexpr int32_t kAlignMiddle = 0x10;
  static constexpr int32_t kAlignBottom = 0x20;

  SLabelCtrl() { inputMask = kInputPointer; }

  // Store the text (null counts as empty) and lay it out for the current settings.
  void SetText(const char* newText);
  void SetTextString(const std::string& newText);
  void UpdateLayout();

  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  std::string text;
  int32_t align = kAlignLeft;
  int32_t textX = 0;
  int32_t textY = 0;
  uint8_t outline = 0;
  uint32_t topColour = 0xFFFFFFFFu;
  uint32_t bottomColour = 0xFFFFFFFFu;
  int32_t insetX = 0;
  int32_t insetY = 0;
  uint32_t backgroundColour = 0;  // 0xAABBGGRR
  uint8_t background = 0;
  uint8_t clickable = 0;
};
