#pragma once

#include "MapObjects/SMapObject.h"

// A shop or house door (kind 11): using it visits the NPC behind it.
class SMapObjectKind11 : public SMapObject {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  void FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                           uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
