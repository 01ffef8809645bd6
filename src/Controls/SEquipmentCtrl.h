#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

// The player's worn items on a figure of the character: a 100 x 100 box per slot, laid out by the
// active weapon set. It reads the equipment at every draw and only reports which box was pressed.
class SEquipmentCtrl : public SCtrl {
 public:
  static constexpr int kSlots = 14;  // slots 1..13; the quiver (12) has no box
  static constexpr int kQuiverSlot = 12;
  static constexpr int32_t kBoxSize = 100;

  struct Rect {
    int32_t x, y, w, h;
  };

  SEquipmentCtrl() { inputMask = kInputPointer; }

  int32_t OnPointerDown(int32_t px, int32_t py) override;
  void Draw() override;

  // Fills the boxes and backgrounds of both layouts and forgets the clicked slot.
  void InitSlotLayout();

  // Per layout (0 weapon set A, 1 set B) and slot: the box's top-left and the black background.
  Rect boxes[2][kSlots] = {};
  Rect backgrounds[2][kSlots] = {};
  int32_t clickedSlot = 0;
};
