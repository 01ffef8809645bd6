/*
 * Reads and writes an ability, hands its effects to a player and turns them into text. These jobs
 * all walk the one effect list, and DescribeEffects is the range version run over its full length.
 */
#include "Objects/SAbility.h"

#include "Core/NumberText.h"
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
    // A spell effect passes on just its name; its strength, type and key are not used.
    if (effect->type == kSpellEffect)
      player.AddSpell(effect->name, false);
    else
      player.AddEffect(SPlayer::kSourceAbility, this, effect->strength, 0, effect->type, effect->key,
                       effect->name);
  }
}

void SAbility::DescribeEffects(const SGame& game, std::string& text) const {
  DescribeEffectRange(game, text, 0, effects.Size());
}

// Both bounds are clamped to the list. An effect with an empty line is skipped along with its
// separator.
void SAbility::DescribeEffectRange(const SGame& game, std::string& text, int first, int last) const {
  std::string line;
  bool firstLine = true;
  for (int i = first < 0 ? 0 : first; i < last && i < effects.Size(); ++i) {
    effects.entries[i]->Describe(game, SEnchantment::kAbility, 0, line);
    if (line.empty()) continue;
    if (!firstLine) text += '\r';
    text += line;
    firstLine = false;
  }
  NumberText::UseNumberGlyphs(text);
}
