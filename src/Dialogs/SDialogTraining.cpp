#include "Dialogs/SDialogTraining.h"

SDialogTraining::SDialogTraining() = default;

SDialogTraining::~SDialogTraining() = default;

void SDialogTraining::Relayout() {
  SWindow::Relayout();
}

int32_t SDialogTraining::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}
