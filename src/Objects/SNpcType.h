#pragma once

#include <cstdint>

// A person the player can talk to, as a world describes it. So far only what the card game reads.
class SNpcType {
 public:
  const char* portraitName = nullptr;  // a face or monster look name; null: none
  uint16_t shopCategories = 0;         // item-class shop bits a trader deals in
};
