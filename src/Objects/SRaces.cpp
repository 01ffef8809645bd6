#include "Objects/SRaces.h"

void SRaces::Init(SGame* owner) {
  SetGame(owner);
}
