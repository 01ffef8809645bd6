// The player's side of combat: armour, weapon damage, wear and the special attacks of monsters.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Core/String.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Game/SPlayer.h"
#include "Objects/SItemEntry.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"

namespace {

constexpr int kPlayerCombatSkillBlock = 1;
constexpr int kSkillLightArmour = 5;
constexpr int kSkillHeavyArmour = 6;
constexpr int kCategoryArmour = 6;
// These slot numbers must agree with kArmourSlots in SPlayerItems.cpp, which puts armour
// subclasses 3, 4 and 6 into slots 4, 1 and 11. Changing one side alone would make hits wear down
// the wrong piece.
constexpr int kBodySlot = 4;
constexpr int kHelmSlot = 1;
constexpr int kPlayerCombatBootsSlot = 11;
constexpr uint8_t kShieldSubclass = 1;

bool IsArmour(const SItemEntry* entry) {
  return entry != nullptr && entry->type != nullptr &&
         (entry->type->itemClass == SItemType::kClassHeavyArmour ||
          entry->type->itemClass == SItemType::kClassLightArmour);
}

bool IsWeaponEntry(const SItemEntry* entry) {
  return entry != nullptr && entry->type != nullptr && entry->type->IsWeapon();
}

bool IsBow(const SItemType& type) {
  return type.subclass == SItemType::kWeaponShortBow || type.subclass == SItemType::kWeaponLongBow ||
         type.subclass == SItemType::kWeaponCrossbow;
}

// Below 33 the skill lowers the armour in proportion; above it adds up to the whole again at 99.
int64_t GradeBySkill(int64_t armour, int64_t skill) {
  if (armour == 0) return 0;
  // With armour 40, skill 20 gives 40 * 20 / 33 = 24, and skill 66 gives 40 + 40 * 33 / 66 = 60.
  return skill > 32 ? armour + armour * (skill - 33) / 66 : armour * skill / 33;
}

// The bonus is a percentage that may be negative: value 10 with bonus 25 gives 1250 / 100 = 12,
// the fraction being dropped.
int64_t Scaled(int64_t value, int64_t bonus) {
  return value * (bonus + 100) / 100;
}

}  // namespace

// An n of zero or less, or a missing generator, yields 0, so callers may pass an empty or inverted
// range and simply get its lower end.
int32_t SPlayer::RandomBelow(const SGame* game, int64_t n) {
  if (game == nullptr || game->random == nullptr || n <= 0) return 0;
  return game->random->Next(int32_t(std::min<int64_t>(n, INT32_MAX)));
}

// Sums heavy and light armour apart because each is graded by its own skill. The flag is raised
// here but not cleared, so the caller must set it to false first.
int32_t SPlayer::GetArmorClass(bool& changed, int32_t shieldFactor) const {
  int64_t heavy = 0;
  int64_t light = 0;
  for (int slot = 1; slot <= kEquipmentSlots; ++slot) {
    if (slot == kQuiverSlot) continue;
    const SItemEntry* entry = GetEquipped(slot);
    if (!IsArmour(entry)) continue;
    int64_t value = entry->type->GetArmourValue(entry->value);
    // The factor multiplies the shield's raw value before the skill grading, so a block also gains
    // or loses by the armour skill.
    if (entry->type->subclass == kShieldSubclass) value *= shieldFactor;
    (entry->type->itemClass == SItemType::kClassHeavyArmour ? heavy : light) += value;
  }
  heavy = GradeBySkill(heavy, GetSkillValue(kSkillHeavyArmour));
  light = GradeBySkill(light, GetSkillValue(kSkillLightArmour));
  int64_t effectsTotal = 0;
  for (const auto& effect : effects[kCategoryArmour]) effectsTotal += effect->value;
  if (!effects[kCategoryArmour].empty() || GetAlcoholLevel() != 0) changed = true;
  const int64_t armour =
      heavy + light + std::max<int32_t>(1, GetAttributeValue(kAttributeDexterity)) / 10 + effectsTotal;
  return int32_t(std::clamp<int64_t>(armour, INT32_MIN, INT32_MAX));
}

// Returns the armour class for one incoming blow. A successful block counts the shield two or
// three times; otherwise the factor stays 1 and this is the plain armour class.
int32_t SPlayer::TryShieldBlock(bool shieldWasHit) {
  int32_t factor = 1;
  // The off hand is looked at again, since DamageItem unequips a shield that breaks, and a broken
  // one must not block.
  if (shieldWasHit && IsArmour(GetEquipped(kOffHandSlot))) {
    const int32_t skill = GetSkillValue(kPlayerCombatSkillBlock);
    const int32_t r = RandomBelow(game, 100);
    // Up to skill 30 a single roll can only double the shield. Above that a first roll may triple
    // it and a second may still double it: at skill 60 the first needs a roll below 30, the second
    // one below 40.
    if (skill <= 30) {
      if (r < skill) factor = 2;
    } else if (r < skill / 2) {
      factor = 3;
    } else if (RandomBelow(game, 100) < 2 * skill / 3) {
      factor = 2;
    }
    if (factor > 1) PracticeSkill(kPlayerCombatSkillBlock);
  }
  bool changed = false;
  return GetArmorClass(changed, factor);
}

// Computes the damage range from weapon, attributes and load. With wear set it also damages the
// weapons used, so a caller that just displays the range must pass false.
void SPlayer::GetWeaponDamageRange(int32_t& min, int32_t& max, bool wear) {
  bool changed = false;
  const int64_t bonus = GetDamageBonus(changed);
  const int64_t strength = std::max<int32_t>(1, GetAttributeValue(kAttributeStrength));
  const int64_t dexterity = std::max<int32_t>(1, GetAttributeValue(kAttributeDexterity));
  int64_t low = 0;
  int64_t high = 0;
  SItemEntry* main = GetEquipped(kMainHandSlot);
  if (IsWeaponEntry(main)) {
    const SItemType& type = *main->type;
    const SItemType::DamageRange range = type.GetDamageRange(main->value, false);
    low = Scaled(range.min, bonus);
    high = Scaled(range.max, bonus);
    const bool bow = IsBow(type);
    if (bow) {
      // The ammunition's own range is added after the bonus has been applied to the bow, so the
      // damage bonus does not scale it.
      if (const SItemEntry* quiver = GetEquipped(kQuiverSlot); quiver != nullptr && quiver->type != nullptr) {
        const SItemType::DamageRange added = quiver->type->GetDamageRange(quiver->value, false);
        low += added.min;
        high += added.max;
      }
      low += dexterity / 10;
      high += dexterity / 8;
    } else {
      low += strength / 10 + dexterity / 10;
      high += strength / 8 + dexterity / 8;
    }
    // The wear is a roll within the damage dealt by this hand. The range has already been read, so
    // this blow still counts with the weapon's condition from before it.
    if (wear && type.subclass != SItemType::kWeaponThrown)
      DamageWeapon(main, int32_t(std::min<int64_t>(low + RandomBelow(game, high - low + 1), INT32_MAX)));
    SItemEntry* off = GetEquipped(kOffHandSlot);
    // A second weapon adds its scaled range but no further attribute share, and its wear is rolled
    // from its own part alone.
    if (!bow && IsWeaponEntry(off)) {
      const SItemType::DamageRange range2 = off->type->GetDamageRange(off->value, true);
      const int64_t addedLow = Scaled(range2.min, bonus);
      const int64_t addedHigh = Scaled(range2.max, bonus);
      low += addedLow;
      high += addedHigh;
      if (wear)
        DamageWeapon(off, int32_t(std::min<int64_t>(addedLow + RandomBelow(game, addedHigh - addedLow + 1),
                                                    INT32_MAX)));
    }
  } else {
    // Bare hands: strength 40 and dexterity 40 without a bonus give 2 + 2 = 4 to 5 + 5 = 10.
    low = Scaled(dexterity / 16 + strength / 16, bonus);
    high = Scaled(dexterity / 8 + strength / 8, bonus);
  }
  // Carrying more than the capacity halves both ends. This comes after the wear, which is
  // therefore rolled from the full damage.
  if (GetInventoryWeight() > GetCarryCapacity()) {
    low /= 2;
    high /= 2;
  }
  min = int32_t(std::clamp<int64_t>(low, INT32_MIN, INT32_MAX));
  max = int32_t(std::clamp<int64_t>(high, INT32_MIN, INT32_MAX));
}

// Rolls one blow. Without a monster it is a bare roll: no armour is subtracted, no weapon wears
// and no skill is practised.
int32_t SPlayer::RollWeaponDamage(const SMonster* monster) {
  int32_t min = 0;
  int32_t max = 0;
  const bool against = monster != nullptr && monster->type != nullptr;
  GetWeaponDamageRange(min, max, against);
  int64_t damage = int64_t(min) + RandomBelow(game, int64_t(max) - min + 1);
  if (!against) return int32_t(damage);
  damage -= monster->type->armorClass;
  // A blow that the armour swallows can still scratch: a roll of 6 against armour 7 gives -1,
  // which becomes 0 or, on a second roll above 50, a small random amount below 5.
  if (damage < 1) {
    damage = 0;
    if (RandomBelow(game, 100) > 50) damage = RandomBelow(game, 5);
  }
  PracticeWeaponSkills();
  return int32_t(damage);
}

// For a bow this is the quiver entry, which may be null; otherwise it is the off-hand weapon. A
// shield gives null.
SItemEntry* SPlayer::GetSecondaryWeapon() const {
  const SItemEntry* main = GetEquipped(kMainHandSlot);
  if (IsWeaponEntry(main) && IsBow(*main->type)) return GetEquipped(kQuiverSlot);
  SItemEntry* off = GetEquipped(kOffHandSlot);
  return IsWeaponEntry(off) ? off : nullptr;
}

void SPlayer::WearBoots() {
  // Wear grows with the load: at weight 65000 the roll is below 3, giving 1 to 3 points, while
  // anything under 40000 costs exactly 1.
  if (SItemEntry* boots = GetEquipped(kPlayerCombatBootsSlot))
    DamageItem(boots, 1 + RandomBelow(game, GetInventoryWeight() / 20000));
}

// Picks one worn piece by the side of the hit and damages it. The flag it sets is the input
// TryShieldBlock expects.
void SPlayer::WearArmorOnHit(int32_t damage, int direction, bool& shieldWasHit) {
  shieldWasHit = false;
  SItemEntry* shield = GetEquipped(kOffHandSlot);
  // A weapon in the off hand is no shield, and a paralysed player cannot raise one, so it is also
  // left out of the fallback below.
  if (shield == nullptr || IsWeaponEntry(shield) || !effects[kCategoryParalysis].empty()) shield = nullptr;
  SItemEntry* chosen = nullptr;
  const SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr;
  // Folds the angle into a quarter turn from 0 to 3, even for negative angles: -90 gives -1, then
  // 3.
  const int facing = exploration != nullptr ? ((exploration->facing / 90) % 4 + 4) % 4 : 0;
  if (direction == -1) {
    if (RandomBelow(game, 100) > 50) chosen = GetEquipped(kPlayerCombatBootsSlot);
  } else if ((direction + 2) % 4 == facing) {
    if (RandomBelow(game, 100) > 50) {
      chosen = shield;
      shieldWasHit = shield != nullptr;
    } else if (RandomBelow(game, 100) > 70) {
      chosen = GetEquipped(kBodySlot);
    } else if (RandomBelow(game, 100) > 90) {
      chosen = GetEquipped(kHelmSlot);
    }
  } else if (RandomBelow(game, 100) > 50) {
    chosen = GetEquipped(kBodySlot);
  }
  // Reached when the rolls chose nothing or the chosen slot was empty. The listed slots are the
  // armour slots besides the off hand; a shield picked here wears but does not count as hit for
  // blocking.
  if (chosen == nullptr) {
    std::vector<SItemEntry*> worn;
    for (int slot : {1, 2, 4, 7, 10, 11, 13})
      if (SItemEntry* entry = GetEquipped(slot)) worn.push_back(entry);
    if (shield != nullptr) worn.push_back(shield);
    if (!worn.empty()) chosen = worn[size_t(RandomBelow(game, int64_t(worn.size())))];
  }
  if (chosen != nullptr) DamageItem(chosen, damage);
}

// Lowers the condition and takes the item off once it falls below a tenth of its maximum. The
// broken item stays in the inventory, so the entry remains valid afterwards.
void SPlayer::DamageItem(SItemEntry* entry, int32_t amount) {
  if (entry == nullptr || entry->type == nullptr) return;
  // A negative amount is ignored, as subtracting it would repair the item; the breaking test still
  // runs.
  if (amount >= 0)
    entry->value = uint16_t(std::max<int32_t>(0, int32_t(entry->value) - std::min<int32_t>(amount, 1000)));
  // A maximum of 0 (world data) counts as full condition: such an item never breaks.
  const int32_t maximum = entry->type->maxCondition;
  // With a maximum of 50, condition 5 is exactly 10 percent and holds, while 4 gives 8 and breaks.
  if (maximum == 0 || int64_t(entry->value) * 100 / maximum >= 10) return;
  std::string itemName;
  entry->type->GetDisplayName(entry, itemName, true);
  std::string text;
  String::Format(text, "Your %s broke!", itemName.c_str());
  Unequip(entry);
  if (SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr)
    exploration->UpdateHandSprites();
  QueueBox(text.c_str(), nullptr);
}

void SPlayer::TryPoison(int32_t amount) {
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t r = GetPoisonResistance(attributePart, changed);
  // Resistance works twice: first as the chance to escape entirely, then as a percentage off the
  // amount. At resistance 30, rolls up to 30 escape, and otherwise an amount of 10 becomes 7.
  if (r >= RandomBelow(game, 100)) return;
  const int64_t a = amount - int64_t(amount) * r / 100;
  if (a <= 0) return;
  AddEffect(kSourceMonster, nullptr, int16_t(std::min<int64_t>(a, INT16_MAX)), 0, 26, 0, nullptr);
  // The poison bites at once, with the sum of all poison effects and not just the new one.
  ApplyPoison();
}

void SPlayer::TrySicken(int32_t minutes) {
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t r = GetMagicResistance(attributePart, changed);
  if (r >= RandomBelow(game, 100)) return;
  const int64_t m = minutes - int64_t(minutes) * r / 100;
  // The strength lies in the duration: the value is 0 and resistance shortens the minutes. Zero
  // minutes must not be passed on, since that means an effect without an end.
  if (m > 0) AddEffect(kSourceMonster, nullptr, 0, uint32_t(m), 27, 0, nullptr);
}

void SPlayer::TryParalyze(int32_t minutes) {
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t r = GetParalysisResistance(attributePart, changed);
  if (r >= RandomBelow(game, 100)) return;
  const int64_t m = minutes - int64_t(minutes) * r / 100;
  if (m <= 0) return;
  AddEffect(kSourceMonster, nullptr, 0, uint32_t(m), 28, 0, nullptr);
  if (SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr)
    exploration->UpdateHandSprites();
}

// Returns the amount after resistance, for the attacker to gain; it is not compared with the
// health the player has left.
int32_t SPlayer::TryDrainHealth(int32_t amount) {
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t r = GetMagicResistance(attributePart, changed);
  const int64_t a = amount - int64_t(amount) * r / 100;
  // Resisted, nothing is drained, so the attacker gains nothing either.
  if (r >= RandomBelow(game, 100) || a <= 0) return 0;
  AddHealth(-int32_t(a), false);
  return int32_t(a);
}

int32_t SPlayer::TryDrainMana(int32_t amount) {
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t r = GetMagicResistance(attributePart, changed);
  const int64_t a = amount - int64_t(amount) * r / 100;
  if (r >= RandomBelow(game, 100) || a <= 0) return 0;
  AddMana(-int32_t(a), false);
  return int32_t(a);
}

void SPlayer::TryDrainExperience() {
  int32_t attributePart = 0;
  bool changed = false;
  const int64_t r = GetMagicResistance(attributePart, changed);
  if (r >= RandomBelow(game, 100)) return;
  // Takes one percent before resistance: 12345 experience gives 123, and resistance 20 cuts that
  // to 123 - 24 = 99.
  const int64_t x = experience / 100;
  RemoveExperience(int32_t(x - x * r / 100), true);
}

int32_t SPlayer::GetPoisonDamage() const {
  int64_t sum = 0;
  for (const auto& effect : effects[kCategoryPoison]) sum += effect->value;
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void SPlayer::ApplyPoison() {
  const int32_t poison = GetPoisonDamage();
  // Only a positive sum hurts: a negative one must not heal.
  if (poison <= 0) return;
  // Poison that reaches the remaining health sets it to exactly 0 instead of subtracting past it.
  if (poison >= health)
    SetHealth(0, false);
  else
    AddHealth(-poison, false);
  if (SExplorationHost* exploration = game != nullptr ? game->Exploration() : nullptr)
    exploration->ShowEffectDamage(poison);
}
