#pragma once

#include <cstdint>
#include <string>

#include "Core/SMapBounds.h"

// What a save keeps of each entry whose state it holds, to find that entry again in a later version
// of its world, where the ids may be numbered otherwise: its id, its name (empty for none) and its cell.
struct SEntryIdentity {
  uint8_t id = 0;
  std::string name;
  uint8_t x = SMapBounds::kNone;
  uint8_t y = SMapBounds::kNone;

  bool operator==(const SEntryIdentity&) const = default;
};
