#include "Objects/SMonsterType.h"

#include <algorithm>

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Objects/SMonsterTypes.h"

uint16_t* SMonsterType::Stat(int index) {
  uint16_t* stats[SMonsterAppearance::kStats] = {&minDamage,    &maxDamage,  &armorClass, &maxHitPoints,
                                                 &experience,   &strength,   &dexterity,  &endurance,
                                                 &intelligence, &personality};
  return stats[index];
}

const char* SMonsterType::GetAppearanceName() const {
  return appearance != nullptr ? appearance->GetName() : appearanceName;
}

void SMonsterType::Serialize(SArchive& archive, int version, const SMonsterTypes& table) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  const char* lookName = GetAppearanceName();
  archive.SerializeCString(lookName);
  if (!archive.IsWriting()) {
    appearanceName = lookName;
    appearance = table.FindAppearance(lookName);
    // The rules of a type read its look without a check.
    if (appearance == nullptr && table.requireLooks && !archive.HasFailed())
      FATAL_ERROR_DETAIL(
          "Objects/SMonsterType", 95, "Monster type \"%s\" in %s names the unknown look \"%s\"",
          name.name ? name.name : "", archive.GetRecordName().c_str(), lookName ? lookName : "");
  }
  archive.SerializeCString(displayName);
  archive.SerializeCString(variantName);
  const char* dropped = nullptr;
  if (version < kFirstWithoutDroppedTextVersion) archive.SerializeCString(dropped);
  if (version >= kFirstNpcVersion) archive.SerializeCString(npcName);
  if (version >= kFirstDroppedTextsVersion && version <= kLastDroppedTextsVersion)
    for (int i = 0; i < 3; ++i) archive.SerializeCString(dropped);
  effects.SerializeEntries(archive, version);
  loot.SerializeLootSpecs(archive, version);
  for (int i = 0; i < SMonsterAppearance::kStats; ++i) archive.SerializeShort(*Stat(i));
  archive.SerializeByte(category);
  archive.SerializeByte(level);
  archive.SerializeByte(flags);
  if (version >= kFirstAttackKindVersion) archive.SerializeByte(attackKind);
  if (version >= kFirstMissileVersion) archive.SerializeCString(missileVariantName);
  if (version >= kFirstPerceptionVersion) archive.SerializeByte(perception);
  if (version >= kFirstWalkFlagBVersion) archive.SerializeByte(walkFlagB);
  if (version >= kFirstWalkFlagCVersion) archive.SerializeByte(walkFlagC);
}

void SMonsterType::SetAppearance(const SMonsterAppearance* look) {
  appearance = look;
  if (look == nullptr) return;
  appearanceName = look->GetName();
  variantName = look->mediaVariants.Size() > 0 ? look->mediaVariants.At(0) : nullptr;
  level = 1;
  for (int i = 0; i < SMonsterAppearance::kStats; ++i) *Stat(i) = look->baseStats[i] / 100;
  category = look->category;
  flags = category == kCategoryPerson ? kFlagFromLook : kFlagFromLook | kFlagAggressive;
  attackKind = look->attackKind;
  missileVariantName = nullptr;
  perception = 0;
  walkFlagB = look->walkFlagB;
  walkFlagC = look->walkFlagC;
}

int32_t SMonsterType::SumOwnEffects(uint8_t effectType) const {
  int32_t sum = 0;
  for (const SEnchantment* effect : effects.entries)
    if (effect->mode == 3 && effect->type == effectType) sum += effect->strength;
  if (sum < -100) return sum + 100;
  if (sum > 100) return sum - 100;
  return sum;
}

int32_t SMonsterType::GetMagicResistance(const SDungeonMap* /*map*/, const SMonster& /*monster*/) const {
  // The monster's timed effects join the sum once the map keeps them.
  const int32_t resistance = std::max<int32_t>(intelligence, 1) + SumOwnEffects(22);
  return std::clamp(resistance, -100, 100);
}

int32_t SMonsterType::GetRelativeFacing(int32_t facing, int32_t viewerAngle, bool& mirror) {
  int32_t column = facing - ((viewerAngle % 360 + 360 + 45) % 360) / 90;
  if (column < 0) column += 4;
  mirror = column == 3;
  return mirror ? 1 : column;
}
