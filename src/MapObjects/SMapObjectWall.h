#pragma once

#include "MapObjects/SMapObject.h"

// A wall (kind 5): blocks while its entry is visible; a cell's side objects stand in for it.
class SMapObjectWall : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return BlocksWhenVisible(entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  void FillLayerView(SMapEntry* entry, SMapCellLayer* layer, ViewObject& view, uint16_t& light) override;
  // On a layer it frames the layer's section-1 object.
  const char* LayerCentreFault(bool hasSection1) const override {
    return hasSection1 ? nullptr : "stands on a layer without an object in the layer's section 1";
  }
  // No entry, or a visible one.
  static bool BlocksWhenVisible(const SMapEntry* entry);
};
