#pragma once

#include "MapObjects/SMapObjectKind7.h"

// The kind-26 standing object: blocks as the standing objects do.
class SMapObjectKind26 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override {
    return SMapObjectKind7::BlocksWhenFlagged(*this, entry);
  }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) override {
    SMapObjectKind7::PutStanding(*this, cell, view, ViewKindStanding, ImageAt(0));
    view.code = SMapObjectKind7::StandingCode(*this, entry);
    return 40;
  }
};
