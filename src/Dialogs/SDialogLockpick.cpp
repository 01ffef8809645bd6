#include "Dialogs/SDialogLockpick.h"

void SDialogLockpick::Layout() {
  chosenLockpick = nullptr;
  chance = 0;
}
