#include "Dialogs/SDialogEnchantEntryWandScroll.h"

#include "Dialogs/DialogParts.h"

void SDialogEnchantEntryWandScroll::Open(const SEnchantment* entry, int32_t available, SNpcType* newEnchanter,
                                         bool scroll) {
  working = std::make_unique<SEnchantment>();
  if (entry != nullptr) working->CopyFrom(*entry);
  availablePoints = available;
  enchanter = newEnchanter;
  isScroll = scroll;
}

int32_t SDialogEnchantEntryWandScroll::OnCommand(int32_t command) {
  // A spell must be named before it can be kept.
  if (command == kCommandOk && (working == nullptr || working->name == nullptr))
    return DialogParts::Close(*this, kCommandCancel);
  if (command == kCommandOk || command == kCommandCancel) return DialogParts::Close(*this, command);
  return 0;
}
