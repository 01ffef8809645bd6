#pragma once

#include "MapObjects/SMapObject.h"

// A shelf on a side of the cell (kind 17): using it opens the container view of its pile.
class SMapObjectKind17 : public SMapObject {
 public:
  void FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
