#pragma once

#include "MapObjects/SMapObject.h"

// The corner pictures of a cell, taken from the cell's centre object (kind-41 cells are drawn
// through one of these).
class SMapObjectKind27 : public SMapObject {
 public:
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;

 private:
  void PutCorners(const SMapCell* cell, const SMapObject& centre, ViewObject& view) const;
};
