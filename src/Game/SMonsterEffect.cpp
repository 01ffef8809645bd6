/*
 * Moves one monster effect to and from a save record in a fixed field order and unpacks its
 * encoded strength; Save writes the four-byte duration, while Load also takes the older one-byte
 * form.
 */
#include "Game/SMonsterEffect.h"

#include "Core/SArchive.h"

int SMonsterEffect::Decode(int strength) {
  // 130 gives 30 and -130 gives -30, while 100 stays 100.
  if (strength > 100) return strength - 100;
  if (strength < -100) return strength + 100;
  return strength;
}

void SMonsterEffect::Save(SArchive& archive) {
  archive.SerializeByte(effectClass);
  archive.SerializeByte(kind);
  archive.SerializeString(name);
  archive.SerializeShort(strength);
  archive.SerializeUInt(duration);
  archive.SerializeByte(key);
}

void SMonsterEffect::Load(SArchive& archive, int version) {
  archive.SerializeByte(effectClass);
  archive.SerializeByte(kind);
  archive.SerializeString(name);
  archive.SerializeShort(strength);
  if (version >= kFirstLongDurationVersion) {
    archive.SerializeUInt(duration);
  } else {
    uint8_t shortDuration = 0;
    archive.SerializeByte(shortDuration);
    duration = shortDuration;
  }
  archive.SerializeByte(key);
}
