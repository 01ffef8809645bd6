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
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}
