#pragma once

#include <cstdint>
#include <vector>

// One side of a card match; all 0 and an empty draw pile until a match deals.
struct SCardSide {
  int32_t deckKind = 0;       // 0 warrior, 1 sorcerer, 2 necromancer
  std::vector<int32_t> pile;  // card indexes of the draw pile, drawn from the front
  int32_t health = 0;
  int32_t maximumHealth = 0;
};
