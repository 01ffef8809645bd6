#pragma once

#include <cstdint>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"

// A spell of a world: its worth, mana cost, school and effects.
class SSpell {
 public:
  static constexpr uint8_t kSchoolHealing = 1;
  static constexpr uint8_t kSchoolDarkness = 5;

  // Whether some effect's outcome depends on the level the spell is cast at.
  bool ScalesWithLevel() const;

  SName name;
  const char* displayName = nullptr;
  uint16_t value = 0;  // the spell's worth in the value of items that carry it
  uint16_t baseMana = 0;
  uint16_t manaPerSkill = 0;
  SEnchantmentList effects;
  uint8_t school = 3;
  uint8_t targetKind = 3;
};
