// The exploration state's answers to persons, shop doors, containers and piles.
#include "States/SStateGame.h"

int32_t SStateGame::TalkToNpcObject(SDungeonMap*, SMapEntry*, SMapObject*, bool& noAnswer) {
  noAnswer = true;
  return 0;
}

int32_t SStateGame::OpenContainer(SDungeonMap*, SMapEntry*) {
  return 0;
}

void SStateGame::MarkEnteredThroughDoor() {}

SMapCell* SStateGame::GetPlayerMapCell() {
  return nullptr;
}
