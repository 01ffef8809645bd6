/*
 * Passes picture loading and index lookup on to each effect record; without a game, nothing
 * happens.
 */
#include "Objects/SSpellEffects.h"

void SSpellEffects::LoadImages() {
  if (game == nullptr) return;
  for (SSpellEffect* effect : records) effect->LoadImages(*game);
}

void SSpellEffects::ResolveImageIndexes() {
  if (game == nullptr) return;
  for (SSpellEffect* effect : records) effect->ResolveImageIndexes(*game);
}
