#include "Objects/SItemAnimation.h"

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"

void SItemAnimation::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeByte(kind);
  archive.SerializeCString(text3);
  archive.SerializeShort(numbers[0]);
  archive.SerializeShort(numbers[1]);
  if (version >= kFirstRestFrameVersion) archive.SerializeByte(restFrame);
  if (version >= kFirstFurtherBytesVersion) {
    archive.SerializeByte(furtherBytes[0]);
    archive.SerializeByte(furtherBytes[1]);
  }
  if (version >= kFirstPlaceAVersion) archive.SerializeByte(placeA);
  if (version >= kFirstPlaceBVersion) archive.SerializeByte(placeB);
  if (version >= kFirstVariantVersion) archive.SerializeCString(variantName);
  if (version >= kFirstSoundVersion) archive.SerializeCString(soundName);
  imageNames.Serialize(archive);
  if (version >= kFirstVariantNamesVersion) ReadMediaVariantNames(archive);
}

void SItemAnimation::ResolveImageIndexes(const SGame& game) {
  imageIndexes.clear();
  for (const char* imageName : imageNames.strings) {
    const SMediaObject* image = game.mediaStore.FindImage(imageName);
    if (image != nullptr) imageIndexes.push_back(image->tableIndex);
  }
}

void SItemAnimation::LoadImages(SGame& game) const {
  for (int32_t index : imageIndexes) {
    SMediaObject* image = game.mediaStore.GetImage(uint32_t(index));
    if (image != nullptr) image->Load();
  }
}

void SItemAnimation::PlaySound(SGame& game) const {
  game.sounds.Play(soundName, 10, false);
}
