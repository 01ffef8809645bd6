#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/SName.h"
#include "Objects/SEnchantmentList.h"
#include "Objects/SItemEntry.h"

class SArchive;
class SGame;

// An item type of a world: class, prices, weight, damage, armour, condition and default effects.
class SItemType {
 public:
  static constexpr uint8_t kTag = 21;
  // Version gates of the world form.
  static constexpr int kFirstDroppedTextVersion = 62;
  static constexpr int kLastDroppedTextVersion = 72;
  static constexpr int kFirstWorkmanshipVersion = 64;
  static constexpr int kFirstFrequencyVersion = 85;
  static constexpr int kFirstText8Version = 114;

  // Classes.
  static constexpr uint8_t kClassWeapon = 1;
  static constexpr uint8_t kClassHeavyArmour = 2;
  static constexpr uint8_t kClassLightArmour = 3;
  static constexpr uint8_t kClassAccessory = 4;
  static constexpr uint8_t kClassBook = 5;
  static constexpr uint8_t kClassAlchemyEquipment = 6;
  static constexpr uint8_t kClassIngredient = 7;
  static constexpr uint8_t kClassPotion = 8;
  static constexpr uint8_t kClassMagicItem = 9;
  static constexpr uint8_t kClassKey = 11;
  static constexpr uint8_t kClassRepairTool = 12;
  static constexpr uint8_t kClassCount = 16;  // 0..15
  // Subclasses that the rules single out.
  static constexpr uint8_t kWeaponStaff = 7;
  static constexpr uint8_t kWeaponThrown = 8;
  static constexpr uint8_t kWeaponShortBow = 9;
  static constexpr uint8_t kWeaponLongBow = 10;
  static constexpr uint8_t kWeaponQuiver = 11;
  static constexpr uint8_t kWeaponCrossbow = 12;
  static constexpr uint8_t kWeaponBoltQuiver = 13;
  static constexpr uint8_t kMagicScroll = 1;
  static constexpr uint8_t kMagicSpellBook = 2;
  static constexpr uint8_t kMagicBlankScroll = 3;
  static constexpr uint8_t kMagicWand = 4;
  static constexpr uint8_t kMagicEmptyWand = 5;
  static constexpr uint8_t kKeyLockpick = 2;
  // Flag values.
  static constexpr uint8_t kFlagCrafted = 1;
  static constexpr uint8_t kFlagLightWeapon = 2;

  // The skills that govern the use of the type, and its subclass.
  struct GoverningSkills {
    int skill = 0;
    int secondSkill = 0;
    int subclass = 0;
  };
  struct DamageRange {
    int32_t min = 0;
    int32_t max = 0;
  };

  SItemType() = default;
  SItemType(const SItemType&) = delete;
  SItemType& operator=(const SItemType&) = delete;

  // The world form in both directions (see the gates above).
  void Serialize(SArchive& archive, int version);

  bool IsWeapon() const { return itemClass == kClassWeapon; }
  // Thrown weapons, bows and crossbows.
  bool IsMissileWeapon() const;
  // Stacks of missiles, whose value is a count.
  bool IsAmmunition() const;
  bool IsWand() const { return itemClass == kClassMagicItem && subclass == kMagicWand; }
  // Whether the value of an entry is its condition.
  bool HasCondition() const;

  // A new entry; quality in per cent of the maximum condition, -1 for full.
  std::unique_ptr<SItemEntry> CreateItem(int quality) const;
  // The gold value of the entry (or of the type alone).
  int32_t GetPrice(const SItemEntry* entry) const;
  // Whether an entry's price is scaled by its condition.
  bool PriceFollowsCondition() const;
  // Values graded by a condition.
  int32_t GetDamageMin(int condition) const;
  int32_t GetDamageMax(int condition) const;
  int32_t GetArmourValue(int condition) const;
  int32_t GetWorkmanship(int condition) const;
  // The player's damage with the weapon at that condition.
  DamageRange GetDamageRange(int condition, bool dualWield) const;
  GoverningSkills GetGoverningSkills() const;
  // The context kind of the type's effects; an unknown class is fatal.
  int GetEnchantKind() const;
  // The first permanent-attribute effect of the entry's effects, or null.
  const SEnchantment* FindPermanentIncrease(const SItemEntry& entry) const;
  // The entry's charges back to the strength of its first effect.
  void ResetCharges(SItemEntry& entry) const;
  // Loads the picture of the type's class.
  void LoadPicture() const;

  // The name of an entry (or of the type without one): a kind word on the first line and the name on
  // the second, or with `oneLine` the bare name where the class has such a form.
  void GetDisplayName(const SItemEntry* entry, std::string& text, bool oneLine) const;
  // The description, line by line; the entry may be null. `shownPrice` is written with `showPrice`.
  void Describe(const SItemEntry* entry, std::string& text, bool showNumbers, int32_t shownPrice,
                bool showPrice) const;
  // Appends the enchantability line.
  void DescribeEnchantability(std::string& text) const;

  // The display name, empty without one.
  const char* ShownName() const { return displayName != nullptr ? displayName : ""; }

  SGame* game = nullptr;
  SName name;
  const char* text1 = nullptr;
  const char* className = nullptr;
  const char* displayName = nullptr;
  const char* text4 = nullptr;
  const char* iconVariantName = nullptr;   // recolours the inventory icon
  const char* weaponSpriteName = nullptr;  // the held weapon in the first-person view
  const char* text8 = nullptr;
  std::unique_ptr<SEnchantmentList> effects;  // default effects, or null
  int32_t price = 0;
  uint16_t weight = 0;  // hundredths
  uint16_t damageMin = 0;
  uint16_t damageMax = 0;
  uint16_t armour = 0;
  uint16_t enchantCapacity = 0;
  uint16_t maxCondition = 1000;
  uint16_t iconIndex = 0;
  uint8_t workmanship = 0;
  uint8_t level = 0;      // random-item level 1..6; 0 never random
  uint8_t frequency = 1;  // weight in the shop tables
  uint8_t itemClass = 0;
  uint8_t subclass = 0;
  uint8_t alignment = 0;  // 0 any, 1 good, 2 evil
  uint8_t flags = 0;

 private:
  // A base value at a condition: in proportion, plus 1 from half on, never above the base.
  int32_t Graded(int32_t base, int condition) const;
};
