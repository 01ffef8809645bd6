#pragma once

#include <cstdint>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"

class SArchive;
class SPlayer;

// An ability: effects the player keeps for good, and spells it teaches.
class SAbility {
 public:
  static constexpr uint8_t kTag = 11;

  // The world form in both directions: tag, name, display name, the effects.
  void Serialize(SArchive& archive, int version);
  // Teaches the spells of its spell effects without a word and gives the player every other effect.
  void ApplyToPlayer(SPlayer& player) const;

  SName name;
  const char* displayName = nullptr;
  SEnchantmentList effects;
};
