#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

// Resting or sleeping hour by hour. Its controls come with its own work; the exploration state already holds
// it.
class SDialogRest : public SWindow {
 public:
  // Lays the dialog out for the host (or none) and shows it.
  void Open(SWindow* openedBy);
  int32_t Update() override { return 0; }
  SWindow* host = nullptr;
};
