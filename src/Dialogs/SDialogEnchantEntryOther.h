#pragma once

#include <cstdint>
#include <memory>

#include "Controls/SWindow.h"
#include "Objects/SEnchantment.h"

class SNpcType;

// The editor of one constant or strike enchantment of a weapon, armour or accessory. It edits a
// working copy of the entry and answers the enchantment editor, its parent, with 25 (keep the copy)
// or 26 (drop it).
class SDialogEnchantEntryOther : public SWindow {
 public:
  static constexpr int32_t kCommandOk = 25;
  static constexpr int32_t kCommandCancel = 26;

  // Takes a working copy of the entry, the points left and the context kind.
  void Open(const SEnchantment* entry, int32_t available, SNpcType* enchanter, int32_t kind);
  int32_t OnCommand(int32_t command) override;

  std::unique_ptr<SEnchantment> working;
  int32_t availablePoints = 0;
  SNpcType* enchanter = nullptr;
  int32_t contextKind = 0;
};
