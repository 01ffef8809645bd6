#include "Dialogs/SDialogRepairShop.h"

SDialogRepairShop::SDialogRepairShop() = default;

SDialogRepairShop::~SDialogRepairShop() {
  DeleteEntries();
}

void SDialogRepairShop::DeleteEntries() {
  entries.clear();
}

int32_t SDialogRepairShop::Update() {
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}
