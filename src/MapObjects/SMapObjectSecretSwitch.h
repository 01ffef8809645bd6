#pragma once

#include "MapObjects/SMapObjectSwitch.h"

// The hidden wall switch (kind 28): a lever that the automap does not show.
class SMapObjectSecretSwitch : public SMapObjectSwitch {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
