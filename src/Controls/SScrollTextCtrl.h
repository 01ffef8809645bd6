#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/SCtrl.h"

// A text that scrolls upward over a fixed time, its lines fading in at the bottom and out at the
// top. With the pointer bit added by its owner it fires by the touch-action rule.
class SScrollTextCtrl : public SCtrl {
 public:
  static constexpr int32_t kDuration = 7000;
  static constexpr uint32_t kBaseColour = 0xFF151C34u;

  SScrollTextCtrl() { inputMask = kInputUpdate; }

  // Splits the text into lines at the control's width and starts scrolling from the bottom.
  void SetText(const char* newText);

  int32_t OnPointerDown(int32_t px, int32_t py) override { return FireOnTouchDown(px, py); }
  int32_t OnPointerUp(int32_t px, int32_t py) override { return FireOnRelease(px, py); }
  int32_t Update() override;
  void Draw() override;

  uint32_t bottomColour = 0;
  uint32_t baseColour = kBaseColour;  // its alpha is replaced while fading
  int32_t position = 0;               // scroll distance, pixels
  int32_t endPosition = 0;
  float exactPosition = 0.0f;
  uint32_t lastTime = 0;  // game clock, ms
  int32_t duration = kDuration;
  float speed = 0.0f;  // pixels per second
  int32_t lineHeight = 0;
  uint8_t reachedEnd = 0;
  uint8_t running = 1;
  std::vector<std::string> lines;

 private:
  uint32_t Now() const;
};
