#pragma once

#include <cstdint>

// Up to ten items lying together; an image of 0 is an empty place.
struct ViewItemPile {
  uint16_t image[10];
};
static_assert(sizeof(ViewItemPile) == 20, "a view item pile is 20 bytes");
