#pragma once

#include "MapObjects/SMapObjectKind7.h"

// The kind-38 standing object (bushes): blocks as the standing objects do and takes a slightly
// different size each time its cell is built, so a row of them does not look stamped.
class SMapObjectKind38 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override {
    return SMapObjectKind7::BlocksWhenFlagged(*this, entry);
  }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) override {
    SMapObjectKind7::PutStanding(*this, cell, view, ViewKindStanding, ImageAt(0));
    view.x[0] = static_cast<uint16_t>(kSmallest + RandomNext(1000));
    view.y[0] = static_cast<uint16_t>(kSmallest + RandomNext(1000));
    view.code = SMapObjectKind7::StandingCode(*this, entry);
    return 2;
  }
  static constexpr int32_t kSmallest = 32268;
};
