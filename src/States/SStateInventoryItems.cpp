#include <algorithm>
#include <cstdio>

#include "States/SStateInventory.h"

int32_t SStateInventory::FilterCategory(int32_t itemClass) {
  static constexpr int32_t kCategories[10] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 7};
  if (itemClass >= 0 && itemClass <= 9) return kCategories[itemClass];
  // Gold, the useful items and any kind past the table.
  return 8;
}

std::string SStateInventory::FormatGoldLine(uint32_t gold, int32_t weight, int32_t capacity, int32_t layoutCode) {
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
