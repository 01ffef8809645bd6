#include "Objects/SSounds.h"

#include "Core/CallTrace.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SSoundManager.h"

void SSounds::Clear() {
  if (game == nullptr) return;
  SExplorationHost* exploration = game->Exploration();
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
