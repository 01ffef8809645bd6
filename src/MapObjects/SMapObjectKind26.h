#pragma once

#include "MapObjects/SMapObjectKind7.h"

// The kind-26 standing object: it blocks as the standing objects do; its drawing is still the base's.
class SMapObjectKind26 : public SMapObject {
 public:
  bool IsBlocking(const SMapEntry* entry) const override {
    return SMapObjectKind7::BlocksWhenFlagged(*this, entry);
  }
};
