#include "Objects/SSounds.h"

#include "Core/CallTrace.h"
#include "Core/SSoundManager.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"

void SSounds::Clear() {
  if (game == nullptr) return;
  if (game->stateGame != nullptr) game->stateGame->areaSoundChannel = -1;
  if (game->soundManager != nullptr) {
    game->soundManager->StopSoundEffects();
    game->soundManager->StopMusic();
  }
}

void SSounds::MarkUsedSounds() {
  CallTrace::Note("SSounds::MarkUsedSounds");
}
