#include "Dialogs/SDialogRest.h"

void SDialogRest::Open(SWindow* openedBy) {
  host = openedBy;
  isOpen = 1;
}
