#pragma once

#include "MapObjects/SMapObjectKind7.h"
#include "MapObjects/SMapObjectWall.h"

// The kind-32 object: blocks as a wall does; shows its second picture while its entry is on.
class SMapObjectKind32 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return SMapObjectWall::BlocksWhenVisible(entry); }
  int FillSectionView(SMapEntry* entry, SMapCell* cell, ViewObject& view, uint16_t& light) override;
};
