/*
 * Reads and writes a spell and answers questions about its cost, damage and nature. Apart from the
 * mana cost, the answers come from walking the effect list and sorting effects by type number, so
 * a new effect type has to be weighed in each of those walks.
 */
#include "Objects/SSpell.h"

#include <algorithm>

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Game/SMonster.h"
#include "Objects/SMonsterType.h"

void SSpell::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  for (const char** text :
       {&displayName, &description, &aimedAnimation, &aimedVariant, &selfAnimation, &selfVariant})
    archive.SerializeCString(*text);
  if (version >= kFirstSoundVersion) {
    archive.SerializeCString(text7);
    archive.SerializeCString(castSound);
  }
  if (version < kFirstWithoutBlockVersion) {
    // The block is read into locals and dropped, just to bring the archive to the next field;
    // writing such a version puts out an empty block.
    const uint8_t* block = nullptr;
    uint16_t length = 0;
    archive.SerializeBuffer16(block, length);
  }
  archive.SerializeShort(value);
  archive.SerializeShort(baseMana);
  archive.SerializeShort(manaPerSkill);
  effects.SerializeEntries(archive, version);
  archive.SerializeByte(school);
  archive.SerializeByte(targetKind);
  archive.SerializeByte(furtherBytes[0]);
  archive.SerializeByte(furtherBytes[1]);
  if (version >= kFirstText9Version) archive.SerializeCString(text9);
}

int32_t SSpell::GetManaCost(const SGame& game) const {
  const int32_t skill = game.spells.GetCategorySkill(school);
  if (skill < 1) return baseMana;
  // Multiplies before dividing, so small shares are not lost: base 10, skill 60 and manaPerSkill
  // 25 give 10 + 1500 / 100 = 25.
  return baseMana + game.player.GetSkillValue(skill) * manaPerSkill / 100;
}

int32_t SSpell::GetDamage(int32_t level, const SDungeonMap* map, const SMonster* target) const {
  const SMonsterType* type = target != nullptr ? target->type : nullptr;
  const int32_t health = target != nullptr ? target->hitPoints : 0;
  const bool undead = type != nullptr && type->category == SMonsterType::kCategoryUndead;
  int64_t sum = 0;
  for (const SEnchantment* effect : effects.entries) {
    // The level's share is cut to a whole number: strength 5, level 7 and 50 per level give 5 +
    // 350 / 100 = 8.
    const int32_t v = effect->strength + level * effect->strengthPerLevel / 100;
    switch (effect->type) {
      case 25:
      case 26:
      case 29:
      case 40:
        sum += v;
        break;
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case 8: {
        // Types 3 to 5 act on undead alone, 6 to 8 on other monsters. The remainder picks the
        // outcome: the full strength, all but one hit point, or the strength capped to leave one.
        // Type 8 gives kind 2, so strength 30 against 20 hit points adds 19.
        if (type == nullptr || undead != (effect->type <= 5)) break;
        const int kind = (effect->type - 3) % 3;
        sum += kind == 0 ? v : kind == 1 ? health - 1 : std::min(v, health - 1);
        break;
      }
      case 23:
        if (type != nullptr && type->appearance != nullptr && type->appearance->name.Equals(effect->name))
          sum += v;
        break;
      case 24:
        if (type != nullptr && effect->key == type->category) sum += v;
        break;
      default:
        break;
    }
  }
  // Resistance is a percentage of the whole sum, taken once after the loop: 40 at 25 leaves 30.
  if (type != nullptr) sum -= sum * type->GetMagicResistance(map, *target) / 100;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool SSpell::ScalesWithLevel() const {
  for (const SEnchantment* effect : effects.entries) {
    // One effect outside this list settles the answer as true; a spell without effects gives
    // false.
    switch (effect->type) {
      // Outcomes that no level changes.
      case 4:
      case 7:
      case 12:
      case 13:
      case 14:
      case 19:
      case 21:
      case 27:
      case 37:
      case 41:
      case 46:
      case 47:
      case 48:
      case 49:
      case 52:
      case 55:
        break;
      default:
        return true;
    }
  }
  return false;
}

bool SSpell::IsRecharge() const {
  return std::any_of(effects.entries.begin(), effects.entries.end(),
                     [](const SEnchantment* effect) { return effect->type == 49; });
}

bool SSpell::IsHostile() const {
  return std::any_of(effects.entries.begin(), effects.entries.end(), [](const SEnchantment* effect) {
    const uint8_t t = effect->type;
    return (t >= 23 && t <= 30) || t == 32 || t == 40 || t == 53;
  });
}
