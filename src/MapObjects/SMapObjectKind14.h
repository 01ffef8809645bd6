#pragma once

#include "MapObjects/SMapObjectPerson.h"

// A chest by a side of the cell (kind 14): using it opens the container view of its pile.
class SMapObjectKind14 : public SMapObject {
 public:
  void FillSideView(SMapEntry*, const SMapCell* cell, int side, ViewSide& record, uint16_t&) override {
    SMapObjectPerson::PutFigure(*this, cell, side, record, false, 11);
  }
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
  // The use rule both containers share; answers the container view's state code.
  static int32_t Open(const SMapObject& object, int event, SDungeonMap* map, SMapEntry* entry, bool& changed);
};
