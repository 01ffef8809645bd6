#pragma once

#include "MapObjects/SMapObjectKind7.h"

// The kind-41 animated blocking object: it blocks as the standing objects do; its drawing is still the
// base's.
class SMapObjectKind41 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override {
    return SMapObjectKind7::BlocksWhenFlagged(*this, entry);
  }
};
