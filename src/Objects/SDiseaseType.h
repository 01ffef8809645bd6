#pragma once

#include <cstdint>
#include <string>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"

class SArchive;
class SGame;
class SPlayer;

// A disease: effects the player carries until it is cured.
class SDiseaseType {
 public:
  static constexpr uint8_t kTag = 13;
  // Worlds from this version store the second byte.
  static constexpr int kFirstSecondByteVersion = 121;

  // The world form in both directions: tag, name, display name, cost factor, from version 121 the
  // second byte, then the effects.
  void Serialize(SArchive& archive, int version);
  // Gives the player every effect, whatever its mode, for as long as the disease lasts.
  void ApplyToPlayer(SPlayer& player) const;

  // Appends the line of every effect, a carriage return between two, and turns the whole text into
  // the font's number glyphs.
  void DescribeEffects(const SGame& game, std::string& text) const;

  SName name;
  const char* displayName = nullptr;
  SEnchantmentList effects;
  uint8_t costFactor = 1;  // weighs resistances to this disease in item values
  uint8_t secondByte = 1;
};
