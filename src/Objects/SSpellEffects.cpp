#include "Objects/SSpellEffects.h"

void SSpellEffects::LoadImages() {}

void SSpellEffects::ResolveImageIndexes() {}
