/*
 * Saves and loads a monster's effects as an id, a count and that many effect records. A load
 * replaces the list once the count has passed its check; a failure part way leaves what was read
 * until then.
 */
#include "Game/SMonsterEffectList.h"

#include "Core/SArchive.h"

void SMonsterEffectList::Save(SArchive& archive) {
  archive.SerializeByte(monsterId);
  uint16_t count = static_cast<uint16_t>(effects.size());
  archive.SerializeShort(count);
  for (uint16_t i = 0; i < count; ++i) effects[i]->Save(archive);
}

void SMonsterEffectList::Load(SArchive& archive, int version) {
  archive.SerializeByte(monsterId);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // Class, kind, the name's end, strength, duration and key take at least six bytes.
  if (!archive.CheckCount(count, 6)) return;
  effects.clear();
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    auto effect = std::make_unique<SMonsterEffect>();
    effect->Load(archive, version);
    effects.push_back(std::move(effect));
  }
}
