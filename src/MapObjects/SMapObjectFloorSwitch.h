#pragma once

#include "MapObjects/SMapObjectSwitch.h"

// The pressure plate (kind 31): on while stepped on, and while enough weight lies on it.
class SMapObjectFloorSwitch : public SMapObjectSwitch {
 public:
  // Weight units (hundredths / 100) that keep a plate down when the player steps off.
  static constexpr int32_t kHoldingWeight = 10;

  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
