#include "Dialogs/SDialogCardBet.h"

SDialogCardBet::SDialogCardBet() = default;

SDialogCardBet::~SDialogCardBet() = default;

int32_t SDialogCardBet::Update() {
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}
