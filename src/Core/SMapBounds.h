#pragma once

#include <cstdint>

// The cells of a map, for checking positions read from world records and saves.
struct SMapBounds {
  static constexpr uint8_t kNone = 255;

  int width = 0;
  int height = 0;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Inside, or (255, 255) for no cell.
  bool ContainsOrNone(int x, int y) const { return (x == kNone && y == kNone) || Contains(x, y); }
};
