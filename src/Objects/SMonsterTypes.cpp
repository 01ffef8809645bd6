#include "Objects/SMonsterTypes.h"

void SMonsterTypes::Init(SGame* owner) {
  SetGame(owner);
}

const void* SMonsterTypes::FindByName(const char* name) const {
  return FindType(name);
}

void SMonsterTypes::ResolveImageIndexes() {}
