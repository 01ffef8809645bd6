#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SWindow;
namespace Daxo {
class Image;
}

// The compass strip of the exploration screen, scrolled by the player's heading, between two
// overlay pictures.
class SCompassCtrl : public SCtrl {
 public:
  static constexpr int32_t kWidth = 160;
  static constexpr int32_t kHeight = 32;
  static constexpr int32_t kId = 549;
  static constexpr int32_t kCentreOffset = 71;

  // Places the compass at (x, y) with the strip of that resource (360 degrees wide).
  void Create(SWindow* window, const char* stripName, int32_t px, int32_t py);
  void SetLeftOverlay(const char* name);
  void SetRightOverlay(const char* name);

  void Draw() override;

  const Daxo::Image* strip = nullptr;
  const Daxo::Image* leftOverlay = nullptr;
  const Daxo::Image* rightOverlay = nullptr;
  int32_t leftOffsetX = 0;
  int32_t leftOffsetY = 0;
  int32_t rightOffsetX = 0;
  int32_t rightOffsetY = 0;
  int32_t centreOffset = kCentreOffset;
  float degreesPerPixel = 1.0f;
};
