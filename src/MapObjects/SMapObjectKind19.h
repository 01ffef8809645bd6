#pragma once

#include "MapObjects/SMapObjectWall.h"

// The kind-19 object: blocks as a wall does; its other rules start as the base object's.
class SMapObjectKind19 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override { return SMapObjectWall::BlocksWhenVisible(entry); }
};
