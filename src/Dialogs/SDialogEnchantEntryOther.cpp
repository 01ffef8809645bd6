#include "Dialogs/SDialogEnchantEntryOther.h"

#include "Dialogs/DialogParts.h"

void SDialogEnchantEntryOther::Open(const SEnchantment* entry, int32_t available, SNpcType* newEnchanter,
                                    int32_t kind) {
  working = std::make_unique<SEnchantment>();
  if (entry != nullptr) working->CopyFrom(*entry);
  availablePoints = available;
  enchanter = newEnchanter;
  contextKind = kind;
}

int32_t SDialogEnchantEntryOther::OnCommand(int32_t command) {
  if (command == kCommandOk || command == kCommandCancel) return DialogParts::Close(*this, command);
  return 0;
}
