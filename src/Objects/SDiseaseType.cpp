/*
 * Loads and saves a disease, hands its effects to the player and writes their text. The list of
 * effects does most of the work.
 */
#include "Objects/SDiseaseType.h"

#include "Core/NumberText.h"
#include "Core/SArchive.h"
#include "Game/SPlayer.h"

void SDiseaseType::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(displayName);
  archive.SerializeByte(costFactor);
  // Reading an older world leaves secondByte as it was, 1 in a new object.
  if (version >= kFirstSecondByteVersion) archive.SerializeByte(secondByte);
  effects.SerializeEntries(archive, version);
}

void SDiseaseType::ApplyToPlayer(SPlayer& player) const {
  // The effect's mode, range, duration and per-level numbers are not passed on.
  for (const SEnchantment* effect : effects.entries)
    player.AddEffect(SPlayer::kSourceDisease, this, effect->strength, 0, effect->type, effect->key,
                     effect->name);
}

void SDiseaseType::DescribeEffects(const SGame& game, std::string& text) const {
  effects.Describe(game, SEnchantment::kDisease, 0, text);
  NumberText::UseNumberGlyphs(text);
}
