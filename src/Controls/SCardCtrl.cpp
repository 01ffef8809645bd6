/*
 * Draws the background across the control and the face over it, skipping whichever is null.
 */
#include "Controls/SCardCtrl.h"

#include "Display/Display.h"

void SCardCtrl::Draw() {
  if (background != nullptr) display->DrawScaledKeyed(background, x, y, width, height);
  if (face != nullptr) display->DrawScaled(face, x + kFaceX, y + kFaceY, kFaceSize, kFaceSize);
}
