#pragma once

#include <array>
#include <cstdint>
#include <vector>

class SCard;

// One side of a card match; all 0 and an empty draw pile until a match deals.
struct SCardSide {
  // A card laid as a marker and what it has left: turns, durability or uses.
  struct Marker {
    const SCard* card = nullptr;  // null: an empty slot
    int32_t number = 0;
  };

  int32_t deckKind = 0;       // 0 warrior, 1 sorcerer, 2 necromancer
  std::vector<int32_t> pile;  // card indexes of the draw pile, drawn from the front
  int32_t health = 0;
  int32_t maximumHealth = 0;
  std::array<const SCard*, 5> hand{};  // null: an empty slot
  std::array<Marker, 3> markers{};
};
