// The exploration state's answers to map objects.
#include "States/SStateGame.h"

bool SStateGame::HasSideOpening() const {
  return true;
}

// The window holds no piles yet, so no cell carries weight.
int32_t SStateGame::GetCellItemWeight(const SMapEntry*, const SMapCell*) const {
  return 0;
}

// The damage indicators come with the exploration screen.
