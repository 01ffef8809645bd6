#pragma once

#include "MapObjects/SMapObject.h"

// A wall texture (kind 1): a solid cell drawn with one picture; also a map's default object.
class SMapObjectTexture : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return AlwaysBlocks(entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  void FillLayerView(SMapEntry* entry, SMapCellLayer* layer, ViewObject& view, uint16_t& light) override;
  // A cell's animated centre is asked for its light, which a texture never gives.
  const char* CentreFault(bool, bool) const override {
    return animated != 0 ? "is an animated texture, which gives no light" : nullptr;
  }
  // Never asked of a texture: broken data.
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
};
