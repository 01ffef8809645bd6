#pragma once

#include "MapObjects/SMapObject.h"

// A wall of force (kind 37): blocks and hums until a script switches it off.
class SMapObjectWallOfForce : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override;
  const char* CentreFault(bool hasEntry, bool) const override { return EntryFault(hasEntry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
};
