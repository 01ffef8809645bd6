/*
 * Hands the game to the table and turns object pointers into 16-bit positions.
 */
#include "Objects/SMapObjects.h"

void SMapObjects::Init(SGame* owner) {
  SetGame(owner);
}

void SMapObjects::ResolveImageIndexes() {}

uint16_t SMapObjects::IndexOf(const SMapObject* object) const {
  if (object == nullptr) return kNoIndex;
  const int index = objects.IndexOf(object);
  // Position 65535 would read back as kNoIndex, so it counts as none.
  return index < 0 || index >= kNoIndex ? kNoIndex : static_cast<uint16_t>(index);
}
