#pragma once

#include "MapObjects/SMapObject.h"

// A footbridge (kind 24): a walkable layer object, only drawn.
class SMapObjectFootbridge : public SMapObject {
 public:
  // Never a section-3 object: asking is broken data.
  const char* CentreFault(bool, bool) const override { return "is a footbridge, which lies only on a layer"; }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  void FillLayerView(SMapEntry* entry, SMapCellLayer* layer, ViewObject& view, uint16_t& light) override;
};
