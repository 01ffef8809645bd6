#pragma once

#include <cstdint>
#include <memory>
#include <string>

class SArchive;
class SGame;

// One effect: a property of an item, potion, ingredient, spell, disease, ability or monster type.
// Strengths from -100 to 100 are amounts; above 100 they stand for (strength - 100) per cent, below
// -100 for (strength + 100) per cent.
class SEnchantment {
 public:
  static constexpr uint8_t kTag = 5;
  // Worlds from this version store the range byte.
  static constexpr int kFirstRangeVersion = 25;
  static constexpr int kTypeCount = 58;
  static constexpr int kContextCount = 17;

  // Modes.
  static constexpr uint8_t kModeOnHit = 1;
  static constexpr uint8_t kModeOnUse = 2;
  static constexpr uint8_t kModeWorn = 3;
  static constexpr uint8_t kModeOnce = 4;
  // What a world's effect may hold: types 0 (blank) to 58, modes 0 (none) to 4, and for the types whose
  // key picks a row, a skill 1..20, an attribute 1..5 or a creature category 0..4.
  static constexpr int kLastType = kTypeCount;
  static constexpr int kLastMode = kModeOnce;
  static constexpr uint8_t kTypeFortifySkill = 1;
  static constexpr uint8_t kTypeFortifyAttribute = 2;
  static constexpr uint8_t kTypeCreatureCategory = 24;
  static constexpr uint8_t kTypeRaiseAttribute = 56;
  static constexpr int kLastSkill = 20;
  static constexpr int kLastAttribute = 5;
  static constexpr int kLastCategory = 4;

  // What an effect's name names, by its type: a spell (31 cast or grant, 34 resist, 35 strengthen), a
  // disease (14 cure, 17 resist, 32 transmit) or a monster look (23 extra damage against it).
  enum class Named { kNothing, kSpell, kDisease, kLook };
  static Named NamedByType(uint8_t type) {
    switch (type) {
      case 31:
      case 34:
      case 35:
        return Named::kSpell;
      case 14:
      case 17:
      case 32:
        return Named::kDisease;
      case 23:
        return Named::kLook;
      default:
        return Named::kNothing;
    }
  }

  // Context kinds: what owns a list of effects.
  enum Context : int {
    kNone = 0,
    kMonster = 1,
    kArmour = 2,
    kWeapon = 3,
    kAccessory = 4,
    kSpell = 5,
    kPotion = 6,
    kIngredient = 7,
    kAbility = 8,
    kDisease = 9,
    kWand = 10,
    kScroll = 11,
    kSpellBook = 12,
    kBook = 13,
    kStaff = 14,
    kThrown = 15,
    kBow = 16,
  };

  // The value of an effect: enchanting points and gold.
  struct Cost {
    int32_t points = 0;
    int32_t gold = 0;
    bool operator==(const Cost&) const = default;
  };

  SEnchantment() = default;
  SEnchantment(const SEnchantment&) = delete;
  SEnchantment& operator=(const SEnchantment&) = delete;

  // A blank effect for an owner of that context: type 1 (3 for potions) in the context's mode.
  void InitForItemKind(int context);
  // Copies every field; the name becomes the effect's own copy.
  void CopyFrom(const SEnchantment& other);
  // Same type, mode, key, range, numbers and names (both null or equal byte for byte).
  bool Equals(const SEnchantment& other) const;

  // The world form in both directions: tag, name, the four numbers, key, mode, type and, from
  // version 25, range. On reading the name points into the archive's record, and a type, a mode or a
  // key out of its table is the fatal report naming the record.
  void Serialize(SArchive& archive, int version);
  // The save form in both directions (no tag, range always present); reading copies the name and
  // refuses the save's record for the same values.
  void SerializeSaved(SArchive& archive);
  // What of the type, mode and key no effect of the game may hold; empty when nothing.
  std::string WrongValue() const;

  // The effect's worth in the context. Effects naming a spell, disease or look that the game does
  // not hold are worth nothing; unknown types and contexts give nothing either.
  Cost GetCost(const SGame& game, int context) const;

  // Clears the text and writes the effect's line for an owner of the context: a spell at the caster's
  // skill level, an item at its condition, count or charges (65535 for a full wand). Some pairs of
  // type and context write nothing; a skill that does not exist is fatal.
  void Describe(const SGame& game, int context, int level, std::string& text) const;

  // Replaces the name with an owned copy (null stays null).
  void SetOwnedName(const char* text);
  // The percentage an encoded strength stands for, as a magnitude.
  static int32_t PercentMagnitude(int32_t strength);
  // The mode a blank effect of the context gets; 0 outside the contexts.
  static uint8_t ModeForContext(int context);

  const char* name = nullptr;  // into a world record, or ownedName
  int16_t strength = 0;
  int16_t strengthPerLevel = 0;
  int16_t duration = 0;
  int16_t durationPerLevel = 0;
  uint8_t range = 0;
  uint8_t key = 0;
  uint8_t mode = 0;
  uint8_t type = 0;

 private:
  std::unique_ptr<char[]> ownedName_;
};
