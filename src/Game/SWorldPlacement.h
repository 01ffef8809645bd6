#pragma once

#include <cstdint>
#include <vector>

// What a save keeps of the world a map state was saved with: the ids of the monsters and item piles that
// the world's own records placed on the map, each list ascending. A later version of the world that no
// longer places one of them, or places another type under its id, is told from it.
struct SWorldPlacement {
  std::vector<uint8_t> monsters;
  std::vector<uint8_t> piles;

  bool operator==(const SWorldPlacement&) const = default;
};
