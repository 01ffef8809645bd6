#pragma once

// The decoration pictures that hang from the ceiling instead of standing on the floor.
class HangingSprites {
 public:
  // Exact match of the picture name.
  static bool Contains(const char* name);
};
