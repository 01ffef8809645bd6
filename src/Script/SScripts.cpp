#include "Script/SScripts.h"

#include "Daxo/Memory/FatalError.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Script/SEngineRun.h"

void SScripts::Init(SGame* owner) {
  if (owner->engineRun == nullptr || owner->engineManager == nullptr) FATAL_ERROR("Script/SScripts", 31);
  game = owner;
  engineRun = owner->engineRun.get();
  engineManager = owner->engineManager.get();
}
