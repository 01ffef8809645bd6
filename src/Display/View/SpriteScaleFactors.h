#pragma once

#include <cstddef>

// Size factors of world sprites by exact picture name; a name without an entry keeps its size.
class SpriteScaleFactors {
 public:
  // The factor of a name, or 1.0 when the table has none.
  static float Lookup(const char* name);
  // True when the name has an entry; its factor goes to *factor.
  static bool Find(const char* name, float* factor);
  static size_t Count();
};
