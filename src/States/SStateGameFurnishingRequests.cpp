// The exploration state's answers to persons, shop doors, containers and piles.
#include "States/SStateGame.h"

void SStateGame::MarkEnteredThroughDoor() {}

SMapCell* SStateGame::GetPlayerMapCell() {
  return nullptr;
}
