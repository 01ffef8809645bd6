#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

// Screens turn their controls' visible and highlighted bits on and off as their state changes.
inline void Show(SCtrl& control, bool shown) {
  if (shown)
    control.state |= SCtrl::kVisible;
  else
    control.state &= static_cast<uint16_t>(~SCtrl::kVisible);
}

inline void Highlight(SCtrl& control, bool lit) {
  if (lit)
    control.state |= SCtrl::kHighlighted;
  else
    control.state &= static_cast<uint16_t>(~SCtrl::kHighlighted);
}
