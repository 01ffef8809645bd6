#pragma once

#include <cstdint>

// A floor appearance: up to three blended layers, or a pit when bit 0 of the flags is set.
struct ViewFloor {
  static constexpr uint16_t kSunken = 1u << 0;

  uint16_t image[3];
  uint16_t variant[3];
  uint16_t flags;
  uint16_t mask[2];
  uint16_t reserved;
};
static_assert(sizeof(ViewFloor) == 20, "a view floor record is 20 bytes");
