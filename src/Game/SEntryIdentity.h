#pragma once

#include <cstdint>
#include <string>

#include "Core/SMapBounds.h"

// What a save keeps of each entry whose state it holds, to find that entry again in a later version
// of its world, where the ids may be numbered otherwise: its id, its name (empty for none), its cell and
// the kind of map object it holds (0 none, 255 unknown: a save written before kept none).
struct SEntryIdentity {
  static constexpr uint8_t kUnknownKind = 255;

  uint8_t id = 0;
  std::string name;
  uint8_t x = SMapBounds::kNone;
  uint8_t y = SMapBounds::kNone;
  uint8_t kind = kUnknownKind;

  bool operator==(const SEntryIdentity&) const = default;
};
