#include "Script/SEngineRun.h"

void SEngineRun::Init(SGame* owner) {
  game = owner;
}

void SEngineRun::Shutdown() {}
