#include "Dialogs/SDialogEnchantItem.h"

SDialogEnchantItem::SDialogEnchantItem() = default;

SDialogEnchantItem::~SDialogEnchantItem() = default;

void SDialogEnchantItem::Relayout() {
  SWindow::Relayout();
}

int32_t SDialogEnchantItem::OnCommand(int32_t command) {
  return SWindow::OnCommand(command);
}
