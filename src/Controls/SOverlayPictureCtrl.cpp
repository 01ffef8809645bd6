/*
 * Stretches the picture to the control and puts at most one overlay on it; the first overlay's
 * flag wins, hiding the second even when the first has no picture.
 */
#include "Controls/SOverlayPictureCtrl.h"

#include "Display/Display.h"

void SOverlayPictureCtrl::Draw() {
  if (picture == nullptr) {
    if (alternativePicture != nullptr) display->DrawScaledKeyed(alternativePicture, x, y, width, height);
    return;
  }
  display->DrawScaled(picture, x, y, width, height);
  if (firstOverlayShown != 0) {
    if (firstOverlay != nullptr) display->DrawScaledKeyed(firstOverlay, x, y, width, height);
  } else if (secondOverlayShown != 0 && secondOverlay != nullptr) {
    display->DrawScaledKeyed(secondOverlay, x, y, width, height);
  }
}
