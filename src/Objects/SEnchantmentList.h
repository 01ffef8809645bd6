#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/PointerArray.h"
#include "Objects/SEnchantment.h"

class SArchive;
class SGame;
class SPlayer;

// A list of effects in the order of display and application, with the gold value stored with it.
class SEnchantmentList {
 public:
  static constexpr uint8_t kTag = 6;
  // Worlds before this version store a 16-bit value after the list's value.
  static constexpr int kFirstWithoutExtraWordVersion = 84;
  // An effect's world form takes at least this many bytes.
  static constexpr uint32_t kMinimumEffectSize = 13;

  SEnchantmentList() = default;
  SEnchantmentList(const SEnchantmentList&) = delete;
  SEnchantmentList& operator=(const SEnchantmentList&) = delete;

  int Size() const { return entries.Size(); }
  bool Empty() const { return entries.Empty(); }
  SEnchantment* First() const { return entries.Empty() ? nullptr : entries[0]; }

  // Both directions: a u16 count and the effects in world form (reading appends).
  void SerializeEntries(SArchive& archive, int version);
  // The world form in both directions: tag, value, before version 84 a dropped 16-bit value, then
  // the effects.
  void Serialize(SArchive& archive, int version);
  // The save form in both directions: value, count, the effects in save form.
  void SerializeSaved(SArchive& archive);

  // A copy with copied effects (which own their names) and the same value.
  std::unique_ptr<SEnchantmentList> Clone() const;
  // Replaces the own effects and value by copies of the other list's.
  void CopyFrom(const SEnchantmentList& other);
  // Same number of effects, pairwise equal in order; false without another list.
  bool Equals(const SEnchantmentList* other) const;

  // The sums of the effects' costs; ingredients are worth nothing.
  SEnchantment::Cost SumCosts(const SGame& game, int context) const;
  // The price of a wand with n charges left: n x the first effect's gold in the wand context over
  // its strength (1 when it is 0); 0 for an empty list.
  int32_t GetChargePrice(const SGame& game, int32_t charges) const;
  // Whether an effect used on demand names a spell of the healing (darkness) school.
  bool HasHealingSpell(const SGame& game) const;
  bool HasDarkSpell(const SGame& game) const;
  // Appends the effects' lines with a carriage return between two. Ingredients show their first
  // three, the second and third only to a player with enough alchemy.
  void Describe(const SGame& game, int context, int level, std::string& text) const;
  // Gives the player every effect that works while worn, from the source, for as long as it is worn.
  void ApplyWornEffects(SPlayer& player, const void* source) const;

  PointerArray<SEnchantment> entries;
  int32_t value = 0;

 private:
  bool HasSpellOfSchool(const SGame& game, uint8_t school) const;
};
