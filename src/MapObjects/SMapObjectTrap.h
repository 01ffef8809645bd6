#pragma once

#include "MapObjects/SMapObject.h"

// The floor trap (kind 42): hurts whoever steps on it and shows its spikes in the player's cell.
class SMapObjectTrap : public SMapObject {
 public:
  // The entry state: damage / 10 in bits 8-11, the spike phase in bits 12-15.
  static int DamageLevel(const SMapEntry& entry);
  static int Phase(const SMapEntry& entry);
  static void SetPhase(SMapEntry& entry, int phase);

  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int FillSectionViewExtra(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
