// The exploration state's answers to map objects.
#include "States/SStateGame.h"

void SStateGame::QueueMoveQuestion(const char* target, const char* question, int moveMode, int) {
  pendingTexts.emplace_back(question != nullptr ? question : "");
  pendingMoveTarget = target != nullptr ? target : "";
  pendingMoveMode = moveMode;
}

// A move that cannot be made at once waits for the transitions.
void SStateGame::MoveToMapObject(const char* target, int moveMode) {
  if (moveMode == 0 && MoveNow(target, moveMode)) return;
  pendingMoveTarget = target != nullptr ? target : "";
  pendingMoveMode = moveMode;
}

void SStateGame::QueueTravel(const char* target, int moveMode) {
  MoveToMapObject(target, moveMode);
}

bool SStateGame::HasSideOpening() const {
  return true;
}

// The window holds no piles yet, so no cell carries weight.
int32_t SStateGame::GetCellItemWeight(const SMapEntry*, const SMapCell*) const {
  return 0;
}

// The damage indicators come with the exploration screen.
