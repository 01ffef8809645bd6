#pragma once

#include "Game/SMapEntry.h"
#include "MapObjects/SMapObjectKind7.h"
#include "MapObjects/SMapObjectWall.h"

// The kind-32 object: blocks as a wall does; shows its second picture while its entry is on.
class SMapObjectKind32 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return SMapObjectWall::BlocksWhenVisible(entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t&) override {
    const bool on = entry != nullptr && (entry->flags & kEntryOff) == 0;
    SMapObjectKind7::PutStanding(*this, cell, view, ViewKindStanding, ImageAt(on ? 1 : 0));
    view.code = SMapObjectKind7::StandingCode(*this, entry);
    return 35;
  }
};
