/*
 * Paints the control's whole rectangle in its current colour.
 */
#include "Controls/SColorBoxCtrl.h"

#include "Display/Display.h"

void SColorBoxCtrl::Draw() {
  display->FillRectAbgr(colour, x, y, width, height);
}
