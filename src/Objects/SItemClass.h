#pragma once

#include <cstdint>

#include "Core/SName.h"

class SArchive;

// An item class of a world: the pictures and first-person animation of the item types that name it.
class SItemClass {
 public:
  // Worlds from this version store the sixth 16-bit number.
  static constexpr int kFirstSixthNumberVersion = 29;

  // The world form in both directions (no tag): name, the three picture names, the numbers.
  void Serialize(SArchive& archive, int version);

  SName name;
  const char* pictureName = nullptr;    // loaded by the types' LoadPicture
  const char* iconName = nullptr;       // the inventory picture whose index the types keep
  const char* animationName = nullptr;  // shown in the first-person view while held
  // Stored, read by nothing here.
  int32_t number = 100;
  int16_t numbers[6] = {10, 100, 5, 10, 5, 1000};
  uint8_t bytes[2] = {2, 3};
};
