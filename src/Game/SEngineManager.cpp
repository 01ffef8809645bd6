#include "Game/SEngineManager.h"

#include "Daxo/Memory/FatalError.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Script/SEngineRun.h"

SEngineManager::~SEngineManager() = default;

void SEngineManager::Init(SGame* owner) {
  game = owner;
  // The interpreter is made first; without it nothing could run a script.
  if (owner->engineRun == nullptr) FATAL_ERROR("Game/SEngineManager", 58);
  engineRun = owner->engineRun.get();
}

void SEngineManager::SetRain(int32_t strength) {
  SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  if (exploration == nullptr) return;
  exploration->rainStrength = strength < 0 ? 0 : (strength > 999 ? 999 : strength);
}
