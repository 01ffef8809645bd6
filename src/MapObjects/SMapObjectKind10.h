/*
 * Declares a side object with two plain views and two map views, each pair split into a main and
 * an overlay form. It keeps no frame state, so every map view that draws picks its frames afresh.
 */
#pragma once

#include "MapObjects/SMapObject.h"

// A flickering wall light (kind 10): random frames of two animations on a cell side.
class SMapObjectKind10 : public SMapObject {
 public:
  void FillSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                    uint16_t& light) override;
  void FillSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                           uint16_t& light) override;
  void FillMapSideView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                       uint16_t& light) override;
  void FillMapSideOverlayView(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record,
                              uint16_t& light) override;

 private:
  // Shared body of both map views; overlay selects the target entries and the side texture. The
  // light argument is read as well as written.
  void MapSide(SMapEntry* entry, const SMapCell* cell, int side, ViewSide& record, uint16_t& light,
               bool overlay);
};
