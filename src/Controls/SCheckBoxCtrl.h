#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"

// A check box with a word-wrapped caption. It only returns its command; the window keeps `checked`.
class SCheckBoxCtrl : public SCtrl {
 public:
  static constexpr uint32_t kPressedCaptionColour = 0xff1affff;
  static constexpr int32_t kCaptionGap = 15;  // between the box picture and the caption

  SCheckBoxCtrl();

  int32_t OnKeyDown(int32_t gameKey) override;
  int32_t OnPointerDown(int32_t px, int32_t py) override;
  int32_t OnPointerUp(int32_t px, int32_t py) override;
  void Draw() override;

  // Stores the caption, command and colour, and makes the control as high as the caption wrapped
  // beside the box picture. The width must be set before.
  void SetCaption(const char* text, int32_t commandId, uint32_t colour);

  uint8_t fireOnPress = 0;
  uint8_t secondStyle = 0;  // the second pair of box pictures
  std::string caption;
  int32_t command = 0;
  std::vector<int32_t> hotkeys;
  uint32_t captionColour = 0;
  uint32_t pressedCaptionColour = 0;
  uint8_t checked = 0;

 private:
  // The width of the first style's unchecked picture, where the caption starts after the gap.
  int32_t BoxWidth() const;
};
