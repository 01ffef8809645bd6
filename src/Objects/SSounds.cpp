#include "Objects/SSounds.h"

#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"

void SSounds::Clear() {
  if (game == nullptr) return;
  SExplorationHost* exploration = SGameContext(game).Exploration();
  if (exploration != nullptr && exploration->areaSoundChannel >= 0) {
    if (SGameContext(game).Sound() != nullptr)
      SGameContext(game).Sound()->StopChannel(exploration->areaSoundChannel);
    exploration->areaSoundChannel = -1;
  }
  if (SGameContext(game).Sound() != nullptr) {
    SGameContext(game).Sound()->StopSoundEffects();
    SGameContext(game).Sound()->StopMusic();
  }
}

void SSounds::MarkUsedSounds() {}
