#pragma once

#include "MapObjects/SMapObjectKind7.h"

// The kind-41 animated standing object; its corners are drawn by a kind-27 object.
class SMapObjectKind41 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override {
    return SMapObjectKind7::BlocksWhenFlagged(*this, entry);
  }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  // Off, or silent by day on the surface with flag 0x2000: no sound.
  static const char* DaySilentSound(const SMapObject& object, const SMapEntry* entry);
};
