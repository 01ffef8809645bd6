#pragma once

#include "MapObjects/SMapObject.h"

// A flat wall decoration (kind 6), painted onto the wall's face as a side overlay.
class SMapObjectKind6 : public SMapObject {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  void FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                           uint16_t& light) override;
};
