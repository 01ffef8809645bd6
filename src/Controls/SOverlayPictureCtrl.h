#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SMediaObject;

// A picture with one of two overlays on it, or an alternative picture when it has none. Fires on a
// press.
class SOverlayPictureCtrl : public SCtrl {
 public:
  SOverlayPictureCtrl() { inputMask = kInputPointer; }
  int32_t OnPointerDown(int32_t px, int32_t py) override { return FireOnHit(px, py); }
  void Draw() override;

  SMediaObject* picture = nullptr;
  SMediaObject* alternativePicture = nullptr;
  uint8_t firstOverlayShown = 0;
  SMediaObject* firstOverlay = nullptr;
  uint8_t secondOverlayShown = 0;
  SMediaObject* secondOverlay = nullptr;
};
