#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

// Marking a place to come back to, or recalling to a marked one. Its controls come with its own work; the
// exploration state already holds it.
class SDialogMarkRecall : public SWindow {
 public:
  void Layout();
  // Lists the marks from the first of a page.
  void FillList(int32_t first);
  void UpdatePageButtons();
  uint8_t mode = 0;  // 1 mark, 0 recall
  int32_t firstShown = 0;
};
