#pragma once

#include "MapObjects/SMapObject.h"

// A teleport (kind 25): stepping on it moves the player; it glows and hums while on.
class SMapObjectTeleport : public SMapObject {
 public:
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  // An active teleport draws the cell's section-4 object as its glow.
  const char* CentreFault(bool, bool hasSection4) const override {
    return hasSection4 ? nullptr : "has no glow in its cell's section 4";
  }
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  const char* GetAmbientSound(const SMapEntry* entry, const SMapCell* cell) const override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // The picture position shown at animation counter value c: back and forth over 1..n.
  static int FramePosition(uint32_t counter, int frames);
};
