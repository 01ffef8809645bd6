#pragma once

#include "MapObjects/SMapObjectLight.h"

// The standing objects of kinds 7 and 8; with the passage flag, using one moves the player.
class SMapObjectKind7 : public SMapObjectLight {
 public:
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // The passage rule: a use moves by the entry's move mode (state bits 0-2) to its target.
  void UsePassage(const SMapEntry* entry) const;
};
