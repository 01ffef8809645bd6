#pragma once

#include <cstdint>
#include <string>

#include "Core/SName.h"

class SArchive;

// A recipe: up to three effect conditions on the chosen ingredients and the potion they make, with
// its strength and duration set by the alchemy skill.
class SAlchemyRecipe {
 public:
  static constexpr uint8_t kTag = 15;
  static constexpr int kConditions = 3;

  struct Condition {
    // What of the type and key no effect of the game holds; empty when nothing. The game's open and
    // the world tool both ask it.
    std::string WrongValue() const;

    uint8_t type = 0;            // effect type; 0 for no condition
    uint8_t key = 0;             // compared for skills and attributes
    const char* name = nullptr;  // compared for diseases
  };

  // The world form in both directions: tag, name, the three conditions, the product, the four
  // numbers and the last byte.
  void Serialize(SArchive& archive, int version);

  SName name;
  Condition conditions[kConditions];
  const char* productName = nullptr;  // the potion's item type
  uint16_t strengthBase = 0;
  uint16_t strengthPerSkill = 0;
  uint16_t durationBase = 0;
  uint16_t durationPerSkill = 0;
  uint8_t lastByte = 0;
};
