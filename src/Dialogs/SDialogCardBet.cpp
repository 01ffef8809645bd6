#include "Dialogs/SDialogCardBet.h"

SDialogCardBet::SDialogCardBet() = default;

SDialogCardBet::~SDialogCardBet() = default;

void SDialogCardBet::Relayout() {
  SWindow::Relayout();
}

int32_t SDialogCardBet::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}

int32_t SDialogCardBet::Update() {
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}
