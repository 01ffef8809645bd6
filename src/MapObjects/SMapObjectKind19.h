#pragma once

#include "MapObjects/SMapObjectKind7.h"
#include "MapObjects/SMapObjectWall.h"

// The kind-19 sign: blocks as a wall does; using it shows the entry's text.
class SMapObjectKind19 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return SMapObjectWall::BlocksWhenVisible(entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) override {
    SMapObjectKind7::PutStanding(*this, cell, view, ViewKindStanding, ImageAt(0));
    view.code = SMapObjectKind7::StandingCode(*this, entry);
    return 36;
  }
  int OnEvent(int event, SDungeonMap* map, SMapEntry* entry, SMapCell* cell, int x, int y,
              bool& changed) override;
};
