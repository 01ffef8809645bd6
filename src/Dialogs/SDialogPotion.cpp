#include "Dialogs/SDialogPotion.h"

void SDialogPotion::Fill() {
  chosenItem = nullptr;
}
