/*
 * Picks the effects that apply to an item and wears down its value.
 */
#include "Objects/SItemEntry.h"

#include "Objects/SItemType.h"

const SEnchantmentList* SItemEntry::GetEffects() const {
  if (effects != nullptr) return effects.get();
  return type != nullptr ? type->effects.get() : nullptr;
}

void SItemEntry::ReduceCondition(int amount) {
  if (amount <= 0) return;
  if (amount > kMaxConditionLoss) amount = kMaxConditionLoss;
  // Comparing first keeps the unsigned value from wrapping: 5 less 8 gives 0.
  value = value > amount ? static_cast<uint16_t>(value - amount) : 0;
}
