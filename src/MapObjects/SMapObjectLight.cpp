/*
 * Adds the object's entryBits to an entry's state, keeping the bits already set.
 */
#include "MapObjects/SMapObjectLight.h"

#include "Game/SMapEntry.h"

void SMapObjectLight::InitEntryState(SMapEntry* entry) {
  if (entry != nullptr) entry->state |= entryBits;
}
