/*
 * Finds a disease in the game's table, with null for a null name.
 */
#include "Game/SDiseaseLookup.h"

#include "Game/SGame.h"

namespace SDiseaseLookup {

const SDiseaseType* Find(const SGame& game, const char* name) {
  return name != nullptr ? game.diseaseTypes.Find(name) : nullptr;
}

}  // namespace SDiseaseLookup
