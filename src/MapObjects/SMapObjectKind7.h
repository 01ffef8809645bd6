#pragma once

#include "MapObjects/SMapObjectLight.h"

// The standing objects of kinds 7 and 8; with the passage flag, using one moves the player.
class SMapObjectKind7 : public SMapObjectLight {
 public:
  // Kinds 7, 8, 26, 38 and 41 block with flag 0x0040 while their entry is missing or visible.
  static bool BlocksWhenFlagged(const SMapObject& object, const SMapEntry* entry);
  bool IsBlocking(const SMapEntry* entry) const override { return BlocksWhenFlagged(*this, entry); }
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // The passage rule: a use moves by the entry's move mode (state bits 0-2) to its target.
  void UsePassage(const SMapEntry* entry) const;
};
