#pragma once

#include "MapObjects/SMapObject.h"

// The floor hatch (kind 15): with the passage flag, stepping on it drops or lowers the player.
class SMapObjectKind15 : public SMapObject {
 public:
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
