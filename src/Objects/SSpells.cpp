#include "Objects/SSpells.h"

void SSpells::Init(SGame* owner) {
  SetGame(owner);
}

const void* SSpells::FindByName(const char*) const {
  return nullptr;
}
