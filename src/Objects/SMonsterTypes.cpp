#include "Objects/SMonsterTypes.h"

void SMonsterTypes::Init(SGame* owner) {
  SetGame(owner);
}

const void* SMonsterTypes::FindByName(const char*) const {
  return nullptr;
}

void SMonsterTypes::ResolveImageIndexes() {}
