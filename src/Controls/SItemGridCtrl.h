#pragma once

#include <cstdint>

#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SCtrl.h"

// The page of item cells of an item list (inventory, ingredient picker, shop). Built empty with its
// owner; the owner's layout sets it up and fills it.
class SItemGridCtrl : public SCtrl {
 public:
  SItemGridCtrl() { inputMask = kInputKeys | kInputPointer; }

  int32_t selection = -1;  // the selected cell, -1 for none
  SBorderLinesCtrl lines;  // the cell lines
};
