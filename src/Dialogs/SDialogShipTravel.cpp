#include "Dialogs/SDialogShipTravel.h"

void SDialogShipTravel::Open(const char* title, const char* body) {
  caption = title != nullptr ? title : "";
  text = body != nullptr ? body : "";
  isOpen = 1;
}
