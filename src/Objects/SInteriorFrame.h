#pragma once

#include <cstdint>

// One picture of an interior scene: frame 0 is the base picture, later frames are overlays shown at
// their offsets in scene pixels, each for its duration in units of 10 ms.
struct SInteriorFrame {
  const char* pictureName = nullptr;  // a media-store picture; points into the world's record
  int32_t x = 0;
  int32_t y = 0;
  int32_t duration = 50;
};
