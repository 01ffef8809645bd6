#pragma once

#include "MapObjects/SMapObjectSwitch.h"

// The wall lever (kind 16): use flips it; scripts read the flag.
class SMapObjectLargeSwitch : public SMapObjectSwitch {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
