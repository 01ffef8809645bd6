#include "Objects/SSpells.h"

void SSpells::Init(SGame* owner) {
  SetGame(owner);
}
