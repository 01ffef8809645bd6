/*
 * Keeps a switch's position in its entry's off flag: set when the entry is initialised, inverted
 * by every toggle.
 */
#include "MapObjects/SMapObjectSwitch.h"

#include "Game/SMapEntry.h"

void SMapObjectSwitch::InitEntryState(SMapEntry* entry) {
  if (entry != nullptr) entry->flags |= kEntryOff;
}

void SMapObjectSwitch::Toggle(SMapEntry* entry, const char* onSound, const char* offSound) const {
  entry->flags ^= kEntryOff;
  PlaySound((entry->flags & kEntryOff) == 0 ? onSound : offSound, 10);
}
