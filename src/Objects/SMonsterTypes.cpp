#include "Objects/SMonsterTypes.h"

void SMonsterTypes::Init(SGame* owner) {
  SetGame(owner);
}
