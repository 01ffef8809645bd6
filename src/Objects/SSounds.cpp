#include "Objects/SSounds.h"

#include "Core/CallTrace.h"
#include "Core/SSoundManager.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"

void SSounds::Clear() {
  if (game == nullptr) return;
  SStateGame* exploration = game->stateGame.get();
  if (exploration != nullptr && exploration->areaSoundChannel >= 0) {
    if (game->soundManager != nullptr) game->soundManager->StopChannel(exploration->areaSoundChannel);
    exploration->areaSoundChannel = -1;
  }
  if (game->soundManager != nullptr) {
    game->soundManager->StopSoundEffects();
    game->soundManager->StopMusic();
  }
}

void SSounds::MarkUsedSounds() {
  CallTrace::Note("SSounds::MarkUsedSounds");
}
