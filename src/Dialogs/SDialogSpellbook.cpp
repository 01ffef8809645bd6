#include "Dialogs/SDialogSpellbook.h"

void SDialogSpellbook::Fill() {
  chosenSpell = nullptr;
  chosenItem = nullptr;
}
