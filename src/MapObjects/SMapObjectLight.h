#pragma once

#include "MapObjects/SMapObject.h"

// Base of the objects whose entries take the object's entry bits when placed (kinds 7, 8, 9, 40).
class SMapObjectLight : public SMapObject {
 public:
  void InitEntryState(SMapEntry* entry) override;
};
