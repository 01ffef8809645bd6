#pragma once

#include <cstdint>

#include "Controls/SState.h"

// A state drawn only while it is shown: entering shows it and leaving hides it, so a frame drawn
// between its leave and the next state's first draw shows nothing of it.
class SShownState : public SState {
 public:
  void Draw() override;
  // Hides the window, then leaves as every state does.
  void Leave() override;

  uint8_t shown = 0;
};
