#include "Objects/SMonsterAppearance.h"

#include <cstddef>

const char* SMonsterAppearance::GetPortraitName() const {
  const size_t slot = size_t(GetPortraitSlot());
  return slot < imageNames.size() ? imageNames[slot] : nullptr;
}
