#pragma once

#include <cstdint>
#include <string>

#include "Controls/SWindow.h"

// A voyage by ship; the player is moved when it ends. Its controls come with its own work; the exploration
// state already holds it.
class SDialogShipTravel : public SWindow {
 public:
  // Shows the caption and the text of the voyage.
  void Open(const char* title, const char* body);
  int32_t Update() override { return 0; }
  std::string caption;
  std::string text;
};
