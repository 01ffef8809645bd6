#pragma once

#include <cstdint>
#include <memory>

#include "Objects/SEnchantmentList.h"

class SItemType;

// One item in the game: its type, its own effects (which replace the type's) and a value that is its
// condition, count or charges by class.
class SItemEntry {
 public:
  static constexpr int kMaxConditionLoss = 1000;

  // The effects that apply: the entry's own list, else the type's; null without either.
  const SEnchantmentList* GetEffects() const;
  // Lowers the condition by at most 1000, not below 0.
  void ReduceCondition(int amount);
  // Drops the added effects.
  void FreeExtras() { effects.reset(); }

  const SItemType* type = nullptr;
  std::unique_ptr<SEnchantmentList> effects;
  uint16_t value = 0;
};
