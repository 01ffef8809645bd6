#pragma once

#include "MapObjects/SMapObject.h"

// What levers, secret switches and pressure plates share: each starts off.
class SMapObjectSwitch : public SMapObject {
 public:
  void InitEntryState(SMapEntry* entry) override;

 protected:
  // Toggles the entry's off flag and plays the sound for the new position.
  void Toggle(SMapEntry* entry, const char* onSound, const char* offSound) const;
};
