#include "Display/View/SDungeonView.h"

#include <algorithm>

namespace {

uint16_t Eased(uint16_t target, int32_t numerator, int32_t denominator) {
  return static_cast<uint16_t>(std::min<int32_t>(target, 100) * numerator / denominator);
}

}  // namespace

void SDungeonView::ScaleHandSprites() {
  if (mainRaise >= 380 || forceFullSize != 0) {
    mainHandHeightPercent = mainHandTargetHeight;
    mainHandWidthPercent = mainHandTargetWidth;
  } else {
    const int32_t a = mainRaise + 7 * (380 - mainRaise) / 12;
    mainHandHeightPercent = Eased(mainHandTargetHeight, a, 380);
    mainHandWidthPercent = Eased(mainHandTargetWidth, a, 380);
  }
  if (offRaise >= 320) {
    offHandHeightPercent = offHandTargetHeight;
    offHandWidthPercent = offHandTargetWidth;
  } else {
    const int32_t c = offRaise + (320 - offRaise) / 2;
    offHandHeightPercent = Eased(offHandTargetHeight, c, 320);
    offHandWidthPercent = Eased(offHandTargetWidth, c, 320);
  }
}
