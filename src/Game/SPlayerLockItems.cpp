// The carried items doors ask about: the inventory.
#include <cstring>

#include "Game/SPlayer.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"

namespace {

// Answers questions about the inventory by walking its entries: how many carry a type name,
// whether one has a given class and subclass, and whether a lockpick is in good enough condition.
// Null entries and entries without a type are passed over.
bool IsType(const SItemEntry* entry, const char* typeName) {
  return entry != nullptr && entry->type != nullptr && entry->type->name.Equals(typeName);
}

// Class 11, subclass 2.
constexpr uint8_t kPlayerLockItemsLockpickSubclass = 2;

}  // namespace

int32_t SPlayer::CountItems(const char* typeName) const {
  if (typeName == nullptr) return 0;
  int32_t count = 0;
  for (const SItemEntry* entry : inventory.entries)
    if (IsType(entry, typeName)) ++count;
  return count;
}

bool SPlayer::HasItemOfClass(uint8_t itemClass, uint8_t subclass) const {
  for (const SItemEntry* entry : inventory.entries)
    if (entry != nullptr && entry->type != nullptr && entry->type->itemClass == itemClass &&
        entry->type->subclass == subclass)
      return true;
  return false;
}

// The condition must come to at least 10 whole percent: 5 of 50 gives 10 and passes, 4 of 50 gives
// 8 and does not. A maxCondition of 0 skips the division and counts as usable.
bool SPlayer::HasUsableLockpick() const {
  for (const SItemEntry* entry : inventory.entries)
    if (entry != nullptr && entry->type != nullptr && entry->type->itemClass == SItemType::kClassKey &&
        entry->type->subclass == kPlayerLockItemsLockpickSubclass &&
        (entry->type->maxCondition == 0 || entry->value * 100 / entry->type->maxCondition > 9))
      return true;
  return false;
}
