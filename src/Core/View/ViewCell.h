#pragma once

#include <cstdint>

// The view record of one grid cell: what lies in its lower storey. Every index is 1-based; 0 means
// none.
struct ViewCell {
  uint16_t floor;
  uint16_t centreObject;
  uint16_t side;
  uint16_t pile;
  uint16_t occupantImage[2];
  uint16_t occupantVariant[2];
  int32_t occupantX[2];  // cell-local, 16.16
  int32_t occupantZ[2];
  int32_t occupantHeight[2];  // storeys above the floor, 16.16
  uint16_t monster[2];
  uint16_t light;  // 0..256, 256 full
  uint16_t code;
};
static_assert(sizeof(ViewCell) == 48, "a view cell record is 48 bytes");
