#pragma once

#include "MapObjects/SMapObject.h"

// A person standing in a cell (kind 12): using one starts a conversation; hurting one is a crime.
class SMapObjectPerson : public SMapObject {
 public:
  static constexpr int32_t kHitCrime = 5;
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // A figure standing in the cell by a side: the side object's first picture, or the overlay
  // entries when `overlay` is set. code 0 writes none.
  static void PutFigure(const SMapObject& object, const SMapCell* cell, int side, ViewSide& record,
                        bool overlay, uint16_t code);
};
