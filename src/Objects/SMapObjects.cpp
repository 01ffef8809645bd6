#include "Objects/SMapObjects.h"

#include "Core/CallTrace.h"

void SMapObjects::Init(SGame* owner) {
  SetGame(owner);
}

void SMapObjects::ResolveImageIndexes() {
  CallTrace::Note("SMapObjects::ResolveImageIndexes");
}
