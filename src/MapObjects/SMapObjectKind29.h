#pragma once

#include "MapObjects/SMapObjectKind7.h"

// The kind-29 centre picture, drawn as corner sprites.
class SMapObjectKind29 : public SMapObject {
 public:
  int FillSectionView(SMapEntry*, SMapCell* cell, ViewObject& view, uint16_t&) override {
    SMapObjectKind7::PutStanding(*this, cell, view, ViewKindCornerSprites, ImageAt(0));
    return 28;
  }
};
