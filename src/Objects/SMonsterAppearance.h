#pragma once

#include <cstdint>
#include <vector>

#include "Core/SName.h"

// The look of one kind of creature or townsperson: its pictures and category.
class SMonsterAppearance : public SName {
 public:
  // Category of townsfolk and merchants.
  static constexpr uint8_t kCategoryPerson = 4;

  // The picture slot a portrait shows: 9 for a person, 6 for any other look.
  int32_t GetPortraitSlot() const { return category == kCategoryPerson ? 9 : 6; }
  // The name of the portrait picture, or null when the look has no such slot.
  const char* GetPortraitName() const;

  uint8_t category = 1;
  std::vector<const char*> imageNames;  // into the world's record
};
