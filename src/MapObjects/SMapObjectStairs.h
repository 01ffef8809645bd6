#pragma once

#include "MapObjects/SMapObject.h"

// Stairs (kind 33): using them moves the player up or down by state bit 0.
class SMapObjectStairs : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return AlwaysBlocks(entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
