#pragma once

#include <cstdint>
#include <vector>

// What a save keeps of the world a map state was saved with: the ids of the monsters and item piles that
// the world's own records placed on the map, each list ascending. A later version of the world that no
// longer places one of them, places another type under its id, or places one more, is told from it.
struct SWorldPlacement {
  std::vector<uint8_t> monsters;
  std::vector<uint8_t> piles;
  // Of those, the ones the map's saved state holds as the world placed them: not one play made on the
  // id of one it took away. Unknown for a save written before they were kept.
  bool ownKnown = false;
  std::vector<uint8_t> ownMonsters = {};
  std::vector<uint8_t> ownPiles = {};

  bool operator==(const SWorldPlacement&) const = default;
};
