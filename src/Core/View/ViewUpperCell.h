#pragma once

#include <cstdint>

// The view record of a grid cell's upper storey.
struct ViewUpperCell {
  uint16_t upperObject;
  uint16_t upperSide;
  uint16_t upperLight = 256;
};
static_assert(sizeof(ViewUpperCell) == 6, "an upper view cell record is 6 bytes");
