#include "Dialogs/SDialogEnchantRechargeWand.h"

SDialogEnchantRechargeWand::SDialogEnchantRechargeWand() = default;

SDialogEnchantRechargeWand::~SDialogEnchantRechargeWand() = default;

void SDialogEnchantRechargeWand::Relayout() {
  SWindow::Relayout();
}

int32_t SDialogEnchantRechargeWand::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}
