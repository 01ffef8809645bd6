#include "Objects/SMapObjects.h"

void SMapObjects::Init(SGame* owner) {
  SetGame(owner);
}

void SMapObjects::ResolveImageIndexes() {}
