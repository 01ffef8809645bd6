/*
 * Holds the rules of an item type: its world record, the making of new items, and their price,
 * damage and armour. What varies between items of one type is the entry's value, whose meaning
 * depends on the class: a count for ammunition, a condition for gear that wears, charges for
 * wands. Creation, price and grading all rely on the class tests, so changing one test affects
 * several results. The player, the random source and charge prices are reached through game, and
 * the code has a plainer result when it is null.
 */
#include "Objects/SItemType.h"

#include <algorithm>

#include "Core/Random.h"
#include "Core/SArchive.h"
#include "Core/Saturate.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemTypes.h"

namespace {

constexpr int kLightWeaponSkill = 2;
constexpr int kHeavyWeaponSkill = 3;
constexpr int kDualWieldSkill = 4;
constexpr int kLightArmourSkill = 5;
constexpr int kHeavyArmourSkill = 6;
constexpr int kAccuracySkill = 7;
// Missile skills count up to this much on the weapon skill's share of the damage.
constexpr int32_t kMissileSkillCap = 50;
constexpr uint8_t kPermanentIncrease = 56;

// A damage bound scaled by a skill value: a third of it per point up to 32, half again beyond 33.
void ScaleBySkill(SItemType::DamageRange& range, int64_t skill) {
  // The branches meet at skill 33, where a bound is unchanged. A bound of 20 becomes 0 at skill 0,
  // 9 at 16, 20 at 33 and 30 at 66.
  if (skill <= 32) {
    range.min = Core::Saturate32(skill * range.min / 33);
    range.max = Core::Saturate32(skill * range.max / 33);
  } else {
    range.min = Core::Saturate32(range.min + (skill - 33) * range.min / 66);
    range.max = Core::Saturate32(range.max + (skill - 33) * range.max / 66);
  }
}

}  // namespace

void SItemType::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(text1);
  archive.SerializeCString(className);
  archive.SerializeCString(displayName);
  // The text is passed over through a local; without this call every later field would be read
  // from the wrong place.
  if (version >= kFirstDroppedTextVersion && version <= kLastDroppedTextVersion) {
    const char* dropped = nullptr;
    archive.SerializeCString(dropped);
  }
  archive.SerializeCString(text4);
  archive.SerializeCString(iconVariantName);
  archive.SerializeCString(weaponSpriteName);
  if (version >= kFirstText8Version) archive.SerializeCString(text8);
  // Reading overwrites this byte, so the pointer decides it only when writing. A 0 read from the
  // archive leaves a list already held in place.
  uint8_t hasEffects = effects != nullptr ? 1 : 0;
  archive.SerializeByte(hasEffects);
  if (hasEffects != 0) {
    if (!archive.IsWriting()) effects = std::make_unique<SEnchantmentList>();
    effects->Serialize(archive, version);
  }
  archive.SerializeInt(price);
  archive.SerializeShort(weight);
  archive.SerializeShort(damageMin);
  archive.SerializeShort(damageMax);
  archive.SerializeShort(armour);
  archive.SerializeShort(enchantCapacity);
  archive.SerializeShort(maxCondition);
  archive.SerializeByte(level);
  archive.SerializeByte(itemClass);
  archive.SerializeByte(subclass);
  archive.SerializeByte(alignment);
  archive.SerializeByte(flags);
  if (version >= kFirstWorkmanshipVersion) archive.SerializeByte(workmanship);
  if (version >= kFirstFrequencyVersion) archive.SerializeByte(frequency);
}

// Thrown weapons are both missiles and ammunition: they use the missile damage rules but carry a
// count instead of a condition.
bool SItemType::IsMissileWeapon() const {
  return IsWeapon() && (subclass == kWeaponThrown || subclass == kWeaponShortBow ||
                        subclass == kWeaponLongBow || subclass == kWeaponCrossbow);
}

bool SItemType::IsAmmunition() const {
  return IsWeapon() &&
         (subclass == kWeaponThrown || subclass == kWeaponQuiver || subclass == kWeaponBoltQuiver);
}

bool SItemType::HasCondition() const {
  if (IsWeapon()) return !IsAmmunition();
  return itemClass == kClassHeavyArmour || itemClass == kClassLightArmour ||
         itemClass == kClassAlchemyEquipment || itemClass == kClassKey || itemClass == kClassRepairTool;
}

// The entry points back at this type, which must outlive it. Classes that match no branch start
// with value 0.
std::unique_ptr<SItemEntry> SItemType::CreateItem(int quality) const {
  auto entry = std::make_unique<SItemEntry>();
  entry->type = this;
  if (IsAmmunition()) {
    // Without a random source the count is exactly 10.
    const int32_t extra = game != nullptr && game->random != nullptr ? game->random->Next(10) : 0;
    entry->value = static_cast<uint16_t>(10 + extra);
  } else if (HasCondition()) {
    // Only -1 asks for full condition; other negatives count as 0 percent. Quality 50 with a
    // maximum of 75 gives 37, rounded down.
    if (quality == -1) {
      entry->value = maxCondition;
    } else {
      // A loot byte may say more than 100.
      const int64_t percent = quality < 0 ? 0 : (quality > 100 ? 100 : quality);
      entry->value = static_cast<uint16_t>(percent * maxCondition / 100);
    }
  } else if (IsWand()) {
    const SEnchantment* first = effects != nullptr ? effects->First() : nullptr;
    // No wand holds fewer than no charges.
    entry->value = first != nullptr && first->strength > 0 ? static_cast<uint16_t>(first->strength) : 0;
  }
  return entry;
}

// Cursed effects are worth less than nothing, yet no item sells for less than nothing.
int32_t SItemType::GetPrice(const SItemEntry* entry) const {
  // Clamping waits until the return, so that negative effects can reduce the base price first: 100
  // with effects worth -150 gives 0.
  int64_t value = price;
  const bool wand = itemClass == kClassMagicItem && (subclass == kMagicWand || subclass == kMagicEmptyWand);
  if (entry == nullptr) {
    if (effects != nullptr) value += effects->value;
    return Core::Saturate32(std::max<int64_t>(value, 0));
  }
  // Wear lowers the base price but not the effects' share: a price of 200 at condition 15 of 60
  // starts from 50. The test also rules out a division by 0.
  if (PriceFollowsCondition()) value = value * entry->value / maxCondition;
  const SEnchantmentList* list = entry->GetEffects();
  // An item without effects adds enchantCapacity instead. A wand's effects are priced by the
  // charges left in its value.
  if (list == nullptr)
    value += enchantCapacity;
  else if (wand && game != nullptr)
    value += list->GetChargePrice(*game, entry->value);
  else
    value += list->value;
  return Core::Saturate32(std::max<int64_t>(value, 0));
}

bool SItemType::PriceFollowsCondition() const {
  // HasCondition covers all keys, but only a lockpick's price falls with its condition.
  const bool lockpick = itemClass == kClassKey && subclass == kKeyLockpick;
  const bool scaled = (IsWeapon() && !IsAmmunition()) || itemClass == kClassHeavyArmour ||
                      itemClass == kClassLightArmour || itemClass == kClassAlchemyEquipment ||
                      itemClass == kClassRepairTool || lockpick;
  // A maximum of 0 counts as full condition.
  return scaled && maxCondition != 0;
}

// Rounds down, then adds 1 from half condition upwards, without exceeding base. With base 10 and a
// maximum of 40, condition 19 gives 4, condition 20 gives 5 + 1 = 6, and condition 40 gives 11,
// cut to 10.
int32_t SItemType::Graded(int32_t base, int condition) const {
  if (maxCondition == 0) return base;
  const int64_t c = condition;
  int64_t graded = int64_t(base) * c / maxCondition;
  if (c * 10 / maxCondition >= 5) ++graded;
  return graded > base ? base : Core::Saturate32(graded);
}

int32_t SItemType::GetDamageMin(int condition) const {
  // The value of ammunition is a count, so it must not be graded as a condition.
  return IsAmmunition() ? damageMin : Graded(damageMin, condition);
}

int32_t SItemType::GetDamageMax(int condition) const {
  return IsAmmunition() ? damageMax : Graded(damageMax, condition);
}

int32_t SItemType::GetArmourValue(int condition) const {
  // Accessories have no condition and CreateItem leaves their value at 0, so grading by it would
  // wipe out the armour.
  return itemClass == kClassAccessory ? armour : Graded(armour, condition);
}

int32_t SItemType::GetWorkmanship(int condition) const {
  return itemClass == kClassAccessory ? workmanship : Graded(workmanship, condition);
}

// The order of the steps matters. Condition, accuracy and weapon skill scale the type's own
// damage, the attribute bonus is then added, dual wielding scales the sum including that bonus,
// and a curse comes last. Without a game only the condition counts.
SItemType::DamageRange SItemType::GetDamageRange(int condition, bool dualWield) const {
  DamageRange range{GetDamageMin(condition), GetDamageMax(condition)};
  if (game == nullptr) return range;
  const SPlayer& player = game->player;
  bool changed = false;
  int64_t strength =
      player.attributes[SPlayer::kAttributeStrength] +
      player.GetEffectTotal(SPlayer::kCategoryAttribute, SPlayer::kAttributeStrength, nullptr, changed);
  int64_t dexterity =
      player.attributes[SPlayer::kAttributeDexterity] +
      player.GetEffectTotal(SPlayer::kCategoryAttribute, SPlayer::kAttributeDexterity, nullptr, changed);
  const int64_t alcohol = player.GetAlcoholLevel();
  if (alcohol != 0) {
    // Drink trades dexterity for strength: level 40 gives +6 and -9 when drunk, +5 and -5
    // otherwise.
    if (player.IsDrunk()) {
      strength += alcohol / 8 + 1;
      dexterity -= alcohol / 5 + 1;
    } else {
      strength += alcohol / 10 + 1;
      dexterity -= alcohol / 10 + 1;
    }
  }
  const bool missile = IsMissileWeapon();
  if (missile) ScaleBySkill(range, player.GetSkillValue(kAccuracySkill));
  const bool light = (flags & kFlagLightWeapon) != 0 || subclass == kWeaponThrown;
  int64_t skill = player.GetSkillValue(light ? kLightWeaponSkill : kHeavyWeaponSkill);
  // Accuracy has already scaled a missile's damage, so the weapon skill may add about a quarter at
  // most.
  if (missile && skill > kMissileSkillCap) skill = kMissileSkillCap;
  ScaleBySkill(range, skill);
  // Raising both to at least 1 keeps drained attributes from making the bonus negative.
  const int64_t s = strength < 1 ? 1 : strength;
  const int64_t d = dexterity < 1 ? 1 : dexterity;
  // Strength 80 and dexterity 32 add 3 + 2 = 5 to a light weapon and 5 + 1 = 6 to a heavy one.
  const int64_t bonus = light ? s / 25 + d / 16 : s / 16 + d / 25;
  range.min = Core::Saturate32(range.min + bonus);
  range.max = Core::Saturate32(range.max + bonus);
  if (dualWield) ScaleBySkill(range, player.GetSkillValue(kDualWieldSkill));
  bool cursed = false;
  // Only the flag set by the call is used, not the total. A curse halves the spread above the
  // minimum: 4 to 10 becomes 4 to 7.
  player.GetEffectTotal(SPlayer::kCategoryCurse, 0, nullptr, cursed);
  if (cursed) range.max = Core::Saturate32((int64_t(range.max) - range.min) / 2 + range.min);
  return range;
}

SItemType::GoverningSkills SItemType::GetGoverningSkills() const {
  GoverningSkills skills;
  skills.subclass = subclass;
  if (IsWeapon()) {
    skills.skill = (flags & kFlagLightWeapon) != 0 ? kLightWeaponSkill : kHeavyWeaponSkill;
    if (IsMissileWeapon()) skills.secondSkill = kAccuracySkill;
  } else if (itemClass == kClassHeavyArmour) {
    skills.skill = kHeavyArmourSkill;
  } else if (itemClass == kClassLightArmour) {
    skills.skill = kLightArmourSkill;
  }
  return skills;
}

int SItemType::GetEnchantKind() const {
  switch (itemClass) {
    case kClassWeapon:
      switch (subclass) {
        case kWeaponStaff:
          return SEnchantment::kStaff;
        case kWeaponThrown:
        case kWeaponQuiver:
        case kWeaponBoltQuiver:
          return SEnchantment::kThrown;
        case kWeaponShortBow:
        case kWeaponLongBow:
          return SEnchantment::kBow;
        // Crossbows and the other subclasses not named above end up here.
        default:
          return SEnchantment::kWeapon;
      }
    case kClassHeavyArmour:
    case kClassLightArmour:
      return SEnchantment::kArmour;
    case kClassAccessory:
      return SEnchantment::kAccessory;
    case kClassBook:
      return SEnchantment::kBook;
    case kClassIngredient:
      return SEnchantment::kIngredient;
    case kClassPotion:
      return SEnchantment::kPotion;
    case kClassMagicItem:
      switch (subclass) {
        case kMagicScroll:
        case kMagicBlankScroll:
          return SEnchantment::kScroll;
        case kMagicSpellBook:
          return SEnchantment::kSpellBook;
        case kMagicWand:
        case kMagicEmptyWand:
          return SEnchantment::kWand;
        default:
          return SEnchantment::kNone;
      }
    case kClassAlchemyEquipment:
    case 10:
    case kClassKey:
    case kClassRepairTool:
    case 13:
    case 14:
    case 15:
      return SEnchantment::kNone;
    // A class number without a case is fatal, so a new class must be added above even if it takes
    // no enchantment.
    default:
      FATAL_ERROR_DETAIL("Objects/SItemTypes", 1052, "Item type \"%s\" has class %d",
                         name.name ? name.name : "", int(itemClass));
  }
}

const SEnchantment* SItemType::FindPermanentIncrease(const SItemEntry& entry) const {
  // This is one list, not both: an entry's own effects hide a permanent increase that its type
  // has.
  const SEnchantmentList* list = entry.GetEffects();
  if (list == nullptr) return nullptr;
  for (const SEnchantment* effect : list->entries) {
    if (effect->type == kPermanentIncrease) return effect;
  }
  return nullptr;
}

void SItemType::ResetCharges(SItemEntry& entry) const {
  const SEnchantmentList* list = entry.GetEffects();
  const SEnchantment* first = list != nullptr ? list->First() : nullptr;
  // The same rule as for a new wand in CreateItem, but the class is not tested here. An entry
  // without effects keeps its value.
  if (first != nullptr) entry.value = first->strength > 0 ? static_cast<uint16_t>(first->strength) : 0;
}

void SItemType::LoadPicture() const {
  // The picture is found through the item class, so types naming the same class share it.
  if (game != nullptr) game->itemTypes.LoadClassPicture(className);
}
