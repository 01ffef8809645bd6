/*
 * Default entry, exit and resume steps of a game state; Leave also empties the child list, so a
 * state entered again has to add its controls anew.
 */
#include "Controls/SState.h"

int32_t SState::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  entryParams[0] = p1;
  entryParams[1] = p2;
  entryParams[2] = p3;
  entryParams[3] = p4;
  modalChild = nullptr;
  hoveredControl = nullptr;
  return 0;
}

void SState::Leave() {
  suspended = 0;
  ClearChildren();
}

int32_t SState::Resume() {
  return 0;
}
