#include "Dialogs/SDialogGameMap.h"

void SDialogGameMap::Open() {
  isOpen = 1;
  hintShown = 1;
}
