#pragma once

#include <cstdint>
#include <string>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"

class SArchive;
class SGame;
class SPlayer;

// An ability: effects the player keeps for good, and spells it teaches.
class SAbility {
 public:
  static constexpr uint8_t kTag = 11;

  // The world form in both directions: tag, name, display name, the effects.
  void Serialize(SArchive& archive, int version);
  // Teaches the spells of its spell effects without a word and gives the player every other effect.
  void ApplyToPlayer(SPlayer& player) const;

  // Appends the line of every effect, a carriage return between two, and turns the whole text into
  // the font's number glyphs.
  void DescribeEffects(const SGame& game, std::string& text) const;
  // The same for the effects first to last - 1 (the race picker shows an ability in two halves).
  void DescribeEffectRange(const SGame& game, std::string& text, int first, int last) const;

  SName name;
  const char* displayName = nullptr;
  SEnchantmentList effects;
};
