#include <algorithm>
#include <cstdio>

#include "States/SStateInventory.h"

int32_t SStateInventory::FilterCategory(int32_t itemClass) {
  static constexpr int32_t kCategories[10] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 7};
  if (itemClass >= 0 && itemClass <= 9) return kCategories[itemClass];
  // Gold, the useful items and any kind past the table.
  return 8;
}

std::string SStateInventory::FormatGoldLine(uint32_t gold, int32_t weight, int32_t capacity,
                                            int32_t layoutCode) {
  const char* format = layoutCode == 30 ? "%u%c P: %u.%u/%u.%u" : "Or %u%c    Paquetage %u.%u/%u.%u";
  const uint32_t w = uint32_t(std::max(weight, 0));
  const uint32_t c = uint32_t(std::max(capacity, 0));
  char text[96];
  // Code 9 is the font's gold glyph.
  std::snprintf(text, sizeof text, format, gold, 9, w / 100, w % 100 / 10, c / 100, c % 100 / 10);
  return text;
}

bool SStateInventory::IsDoubleClick(int32_t index, int32_t lastIndex, uint32_t now, uint32_t lastTime) {
  if (index != lastIndex || lastIndex < 0) return false;
  const uint32_t elapsed = now - lastTime;
  return elapsed >= 1 && elapsed <= 400;
}

bool SStateInventory::IsWearableCondition(int32_t condition, int32_t maxCondition) {
  if (maxCondition <= 0) return true;
  return int64_t(condition) * 100 / maxCondition >= 10;
}

namespace {
bool IsBow(int32_t itemClass, int32_t subclass) {
  return itemClass == 1 && (subclass == 9 || subclass == 10 || subclass == 12);
}
bool IsShield(int32_t itemClass, int32_t subclass) {
  return (itemClass == 2 || itemClass == 3) && subclass == 1;
}
}  // namespace

SStateInventory::WearPlan SStateInventory::PlanWear(int32_t itemClass, int32_t subclass, int32_t mainClass,
                                                    int32_t mainSubclass, bool leftTaken, bool firstRingTaken,
                                                    bool secondRingTaken) {
  WearPlan plan;
  const bool mainTaken = mainClass != 0;
  if (itemClass == 1 && subclass == 1) {
    if (!mainTaken) return plan;
    if (leftTaken) {
      plan.ask = true;
      return plan;
    }
    // Beside a bow the one-handed weapon takes the bow's place.
    plan.hand = IsBow(mainClass, mainSubclass) ? 0 : 1;
    return plan;
  }
  if (IsBow(itemClass, subclass)) {
    plan.emptyLeft = true;
    return plan;
  }
  if (IsShield(itemClass, subclass)) {
    plan.emptyMain = IsBow(mainClass, mainSubclass);
    plan.hand = 1;
    return plan;
  }
  if (itemClass == 4 && subclass == 2) {
    if (!firstRingTaken) return plan;
    if (!secondRingTaken) {
      plan.hand = 1;
      return plan;
    }
    plan.ask = true;
  }
  return plan;
}

bool SStateInventory::MayWearUnderThreat(int32_t itemClass, int32_t subclass) {
  return itemClass == 1 || IsShield(itemClass, subclass);
}

bool SStateInventory::SkipsConditionTest(int32_t itemClass, int32_t subclass) {
  if (itemClass == 1) return subclass == 8 || subclass == 11 || subclass == 13;
  return itemClass != 2 && itemClass != 3;
}
