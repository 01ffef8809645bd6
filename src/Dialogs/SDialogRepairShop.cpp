#include "Dialogs/SDialogRepairShop.h"

SDialogRepairShop::SDialogRepairShop() = default;

SDialogRepairShop::~SDialogRepairShop() {
  DeleteEntries();
}

void SDialogRepairShop::DeleteEntries() {
  entries.clear();
}

void SDialogRepairShop::Relayout() {
  SWindow::Relayout();
}

int32_t SDialogRepairShop::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}

int32_t SDialogRepairShop::Update() {
  // The commands of the children are not passed on.
  SWindow::Update();
  return 0;
}
