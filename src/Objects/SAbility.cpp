#include "Objects/SAbility.h"

#include "Core/SArchive.h"
#include "Game/SPlayer.h"

namespace {
constexpr uint8_t kSpellEffect = 31;
}

void SAbility::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(displayName);
  effects.SerializeEntries(archive, version);
}

void SAbility::ApplyToPlayer(SPlayer& player) const {
  for (const SEnchantment* effect : effects.entries) {
    if (effect->type == kSpellEffect)
      player.AddSpell(effect->name, false);
    else
      player.AddEffect(SPlayer::kSourceAbility, this, effect->strength, 0, effect->type, effect->key,
                       effect->name);
  }
}
