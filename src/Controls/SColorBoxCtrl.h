#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

// A rectangle filled with one colour (red in the lowest byte, alpha honoured). It takes no input
// unless an owner gives it the pointer bit.
class SColorBoxCtrl : public SCtrl {
 public:
  int32_t OnPointerDown(int32_t px, int32_t py) override { return FireOnHit(px, py); }
  int32_t OnPointerMove(int32_t px, int32_t py, bool leftHeld) override {
    return DragAsPress(px, py, leftHeld);
  }
  void Draw() override;

  uint32_t colour = 0;  // 0xAABBGGRR
};
