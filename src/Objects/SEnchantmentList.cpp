/*
 * Stores, copies, compares and prices a list of effects, and hands those with the worn mode to a
 * player. The world form and the save form are separate layouts: Serialize starts with a tag and
 * passes the version on, while SerializeSaved uses neither. The list owns its effects, so CopyFrom
 * builds new ones instead of sharing pointers. Costs and spells are worked out against the game
 * passed in, not kept in the list.
 */
#include "Objects/SEnchantmentList.h"

#include "Core/SArchive.h"
#include "Core/Saturate.h"
#include "Game/SGame.h"
#include "Game/SPlayer.h"
#include "Objects/STypeTable.h"

void SEnchantmentList::SerializeEntries(SArchive& archive, int version) {
  STypeTable::SerializeList(archive, version, entries, kMinimumEffectSize);
}

void SEnchantmentList::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  archive.SerializeInt(value);
  // The two extra bytes have to be consumed here, or the effect count after them would be read
  // from the wrong place. Writing such a version puts out 0.
  if (version < kFirstWithoutExtraWordVersion) {
    uint16_t dropped = 0;
    archive.SerializeShort(dropped);
  }
  SerializeEntries(archive, version);
}

void SEnchantmentList::SerializeSaved(SArchive& archive) {
  archive.SerializeInt(value);
  // A NUL, four numbers and four bytes at the least.
  uint16_t count = STypeTable::SerializeCount(archive, entries.Size(), 13);
  // Reading adds behind whatever the list already holds, so start from an empty list to get just
  // the saved effects.
  for (uint16_t i = 0; i < count; ++i) {
    if (archive.IsWriting()) {
      entries[i]->SerializeSaved(archive);
    } else {
      auto effect = std::make_unique<SEnchantment>();
      effect->SerializeSaved(archive);
      entries.Add(std::move(effect));
    }
  }
}

std::unique_ptr<SEnchantmentList> SEnchantmentList::Clone() const {
  auto copy = std::make_unique<SEnchantmentList>();
  copy->CopyFrom(*this);
  return copy;
}

void SEnchantmentList::CopyFrom(const SEnchantmentList& other) {
  // Without this test, copying a list onto itself would delete the effects before they are read.
  if (this == &other) return;
  entries.DeleteNamedItems();
  value = other.value;
  entries.Reserve(other.entries.Size());
  for (const SEnchantment* effect : other.entries) {
    auto copy = std::make_unique<SEnchantment>();
    copy->CopyFrom(*effect);
    entries.Add(std::move(copy));
  }
}

bool SEnchantmentList::Equals(const SEnchantmentList* other) const {
  // Equal sizes make every index below valid in both lists. The value is not compared, so lists
  // that differ just there count as equal.
  if (other == nullptr || other->entries.Size() != entries.Size()) return false;
  for (int i = 0; i < entries.Size(); ++i) {
    if (!entries[i]->Equals(*other->entries[i])) return false;
  }
  return true;
}

SEnchantment::Cost SEnchantmentList::SumCosts(const SGame& game, int context) const {
  if (context == SEnchantment::kIngredient) return {};
  // 64-bit sums keep large costs from wrapping: two effects of 2,000,000,000 gold add up to
  // 4,000,000,000, which is then limited to the 32-bit range.
  int64_t points = 0;
  int64_t gold = 0;
  for (const SEnchantment* effect : entries) {
    const SEnchantment::Cost cost = effect->GetCost(game, context);
    points += cost.points;
    gold += cost.gold;
  }
  return {Core::Saturate32(points), Core::Saturate32(gold)};
}

int32_t SEnchantmentList::GetChargePrice(const SGame& game, int32_t charges) const {
  const SEnchantment* first = First();
  if (first == nullptr) return 0;
  const int64_t gold = first->GetCost(game, SEnchantment::kWand).gold;
  const int64_t strength = first->strength == 0 ? 1 : first->strength;
  // Multiplying before dividing keeps the fraction: 3 charges at 100 gold and strength 8 give 300
  // / 8 = 37, where 100 / 8 first would give 36.
  return Core::Saturate32(int64_t(charges) * gold / strength);
}

bool SEnchantmentList::HasSpellOfSchool(const SGame& game, uint8_t school) const {
  for (const SEnchantment* effect : entries) {
    if (effect->mode != SEnchantment::kModeOnUse) continue;
    // A spell name the game does not know is passed over, and the search goes on with the next
    // effect.
    const SSpell* spell = game.spells.Find(effect->name);
    if (spell != nullptr && spell->school == school) return true;
  }
  return false;
}

bool SEnchantmentList::HasHealingSpell(const SGame& game) const {
  return HasSpellOfSchool(game, SSpell::kSchoolHealing);
}

bool SEnchantmentList::HasDarkSpell(const SGame& game) const {
  return HasSpellOfSchool(game, SSpell::kSchoolDarkness);
}

void SEnchantmentList::ApplyWornEffects(SPlayer& player, const void* source) const {
  for (const SEnchantment* effect : entries) {
    if (effect->mode != SEnchantment::kModeWorn) continue;
    player.AddEffect(SPlayer::kSourceWorn, source, effect->strength, 0, effect->type, effect->key,
                     effect->name);
  }
}
