#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

// The world map with its note editor: opened over the exploration screen. Its controls come with its own
// work; the exploration state already holds it.
class SDialogGameMap : public SWindow {
 public:
  // Lays the dialog out for the screen layout code and shows it.
  void Open();
  int32_t Update() override { return 0; }
  uint8_t hintShown = 0;  // the first-time hint, once
};
