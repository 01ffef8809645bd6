#include "Objects/SSpellEffects.h"

#include "Core/CallTrace.h"

void SSpellEffects::LoadImages() {
  CallTrace::Note("SSpellEffects::LoadImages");
}

void SSpellEffects::ResolveImageIndexes() {
  CallTrace::Note("SSpellEffects::ResolveImageIndexes");
}
