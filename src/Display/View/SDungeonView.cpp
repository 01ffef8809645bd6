/*
 * Derives the drawn size of each hand sprite from its target and raise counter, growing from
 * roughly half size to the full target.
 */
#include "Display/View/SDungeonView.h"

#include <algorithm>

namespace {

// Multiplying first keeps the integer division from rounding to zero. Targets above 100 are capped
// only while easing.
uint16_t Eased(uint16_t target, int32_t numerator, int32_t denominator) {
  return static_cast<uint16_t>(std::min<int32_t>(target, 100) * numerator / denominator);
}

}  // namespace

void SDungeonView::ScaleHandSprites() {
  if (mainRaise >= kMainRaised || forceFullSize != 0) {
    mainHandHeightPercent = mainHandTargetHeight;
    mainHandWidthPercent = mainHandTargetWidth;
  } else {
    // At a raise of 2 this gives 222, so a target of 96 is drawn at 56.
    const int32_t a = mainRaise + 7 * (kMainRaised - mainRaise) / 12;
    mainHandHeightPercent = Eased(mainHandTargetHeight, a, kMainRaised);
    mainHandWidthPercent = Eased(mainHandTargetWidth, a, kMainRaised);
  }
  if (offRaise >= kOffRaised) {
    offHandHeightPercent = offHandTargetHeight;
    offHandWidthPercent = offHandTargetWidth;
  } else {
    const int32_t c = offRaise + (kOffRaised - offRaise) / 2;
    offHandHeightPercent = Eased(offHandTargetHeight, c, kOffRaised);
    offHandWidthPercent = Eased(offHandTargetWidth, c, kOffRaised);
  }
}
