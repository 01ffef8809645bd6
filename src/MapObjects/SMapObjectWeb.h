/*
 * Declares an obstacle that keeps its state in the entry's flags: blocking and the choice of
 * picture read them, and a hit event changes them.
 */
#pragma once

#include "MapObjects/SMapObject.h"

// A web (kind 35): blocks until a hit tears it.
class SMapObjectWeb : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override;
  const char* CentreFault(bool hasEntry, bool) const override { return EntryFault(hasEntry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
