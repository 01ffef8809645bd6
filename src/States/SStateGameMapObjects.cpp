// The exploration state's answers to map objects.
#include "States/SStateGame.h"

void SStateGame::QueueLockQuestion(const char* text, SDungeonMap*, SMapEntry*, SMapCell*, SMapObject*, bool,
                                   bool, bool) {
  pendingTexts.emplace_back(text != nullptr ? text : "");
}

bool SStateGame::HasSideOpening() const {
  return true;
}

// The window holds no piles yet, so no cell carries weight.
int32_t SStateGame::GetCellItemWeight(const SMapEntry*, const SMapCell*) const {
  return 0;
}

// The damage indicators come with the exploration screen.
void SStateGame::ShowPlayerDamage(int32_t, int32_t) {}
