#include "Controls/SDeckCtrl.h"

#include "Controls/SCardCtrl.h"
#include "Display/Display.h"

void SDeckCtrl::Draw() {
  if (cardBack == nullptr) {
    if (emptySlot != nullptr) display->DrawScaledKeyed(emptySlot, x, y, width, height);
    return;
  }
  if (count == 1) {
    display->DrawScaledKeyed(cardBack, x, y, width, height);
    if (face != nullptr)
      display->DrawScaled(face, x + SCardCtrl::kFaceX, y + SCardCtrl::kFaceY, SCardCtrl::kFaceSize,
                          SCardCtrl::kFaceSize);
    return;
  }
  // Each card lies 2 pixels up and left of the one below it; every other one is mirrored.
  const int32_t cards = PileCards(count);
  for (int32_t i = 0; i < cards; ++i) {
    if (i % 2 == 0)
      display->DrawScaledKeyed(cardBack, x - 2 * i, y - 2 * i, width, height);
    else
      display->DrawMirroredScaled(cardBack, x - 2 * i, y - 2 * i, width, height);
  }
}
