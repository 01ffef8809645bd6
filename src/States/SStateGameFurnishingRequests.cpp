// The exploration state's answers to persons, shop doors, containers and piles.
#include "States/SStateGame.h"

#include "Game/SGame.h"
#include "States/SStateDialog.h"
#include "States/SStateDialogInterior.h"

// ---- Shop doors (h65): the keeper let the player in, so leaving closes the door behind.
void SStateGame::MarkEnteredThroughDoor() {
  if (game == nullptr) return;
  // A keeper without an interior talks in the conversation state: only that one hears the door.
  if (game->stateDialogInterior != nullptr && game->currentState == game->stateDialogInterior.get())
    game->stateDialogInterior->doorFlag = 1;
  if (game->stateDialog != nullptr) game->stateDialog->doorFlag = 1;
}

SMapCell* SStateGame::GetPlayerMapCell() {
  return GetCell(cellX, cellY);
}
