#pragma once

#include <cstdint>
#include <string>

// A note of the player's on one cell of a map.
struct SMapNote {
  int32_t x = 0;
  int32_t y = 0;
  std::string text;
};
