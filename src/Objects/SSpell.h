#pragma once

#include <cstdint>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"

class SArchive;
class SDungeonMap;
class SGame;
class SMonster;

// A spell of a world: its worth, mana cost, school and effects.
class SSpell {
 public:
  static constexpr uint8_t kTag = 4;
  static constexpr uint8_t kSchoolHealing = 1;
  static constexpr uint8_t kSchoolDarkness = 5;
  // The schools a character learns spells of: healing to environment.
  static constexpr int kFirstSchool = 1;
  static constexpr int kLastSchool = 6;
  // Version gates of the world form.
  static constexpr int kFirstSoundVersion = 27;
  static constexpr int kFirstWithoutBlockVersion = 51;
  static constexpr int kFirstText9Version = 52;

  // The world form in both directions.
  void Serialize(SArchive& archive, int version);

  // The mana the player pays: the base cost plus a share of the school's governing skill.
  int32_t GetManaCost(const SGame& game) const;
  // What the spell's effects deal at the level to the target (or, without one, what they deal
  // whatever is hit), after the target's resistance to magic.
  int32_t GetDamage(int32_t level, const SDungeonMap* map, const SMonster* target) const;
  // Whether some effect's outcome depends on the level the spell is cast at.
  bool ScalesWithLevel() const;
  bool IsRecharge() const;
  // Whether one effect attacks its target.
  bool IsHostile() const;

  SName name;
  const char* displayName = nullptr;
  const char* description = nullptr;
  const char* aimedAnimation = nullptr;
  const char* aimedVariant = nullptr;
  const char* selfAnimation = nullptr;
  const char* selfVariant = nullptr;
  const char* text7 = nullptr;
  const char* castSound = nullptr;
  const char* text9 = nullptr;
  uint16_t value = 0;  // the spell's worth in the value of items that carry it
  uint16_t baseMana = 0;
  uint16_t manaPerSkill = 0;  // percent of the governing skill added to the cost
  SEnchantmentList effects;
  uint8_t school = 3;
  uint8_t targetKind = 3;
  static constexpr int kFirstTargetKind = 1;
  static constexpr int kLastTargetKind = 4;
  // A monster casts on itself, by touch or as a missile; the wave is the player's alone.
  static constexpr int kLastMonsterTargetKind = 3;
  uint8_t furtherBytes[2] = {0, 0};
};
