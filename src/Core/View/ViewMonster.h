#pragma once

#include <cstdint>

// One monster as the view draws it, with an optional effect picture over it.
struct ViewMonster {
  static constexpr uint8_t kMirrored = 1u << 0;
  static constexpr uint8_t kSecondSpecial = 1u << 1;

  uint16_t image;
  uint16_t variant;
  int32_t x;  // cell-local, 16.16
  int32_t z;
  int32_t height;  // storeys above the floor, 16.16
  uint8_t flags;
  uint8_t reserved0;
  uint16_t effectSize;  // percent of the monster's scale; 0: no effect picture
  uint32_t reserved1;
  // The effect's frame table of image indexes; null: a special picture.
  const uint16_t* effectAnimation;
  int32_t effectFrame;
};
