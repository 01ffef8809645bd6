/*
 * Moves an animation through an archive and turns its image names into media indexes, by which
 * pictures are loaded and the first one is measured. ResolveImageIndexes must run after the names
 * are read and before LoadImages or GetFirstImageSize, which find nothing in an empty index list.
 * FrameFault works from the names and needs no resolving.
 */
#include "Objects/SItemAnimation.h"

#include "Core/SArchive.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Objects/SSounds.h"

void SItemAnimation::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeByte(kind);
  archive.SerializeCString(text3);
  archive.SerializeShort(numbers[0]);
  archive.SerializeShort(numbers[1]);
  // A field newer than the version is skipped and keeps the value it had before.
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
    const SMediaObject* image = SGameContext::Media(game).FindImage(imageName);
    // Unknown names leave no gap, so a position here need not be the frame number: if the second
    // of three names is missing, the third image lands at position 1.
    if (image != nullptr) imageIndexes.push_back(image->tableIndex);
  }
}

void SItemAnimation::LoadImages(SGame& game) const {
  for (int32_t index : imageIndexes) {
    SMediaObject* image = SGameContext(&game).Media().GetImage(uint32_t(index));
    if (image != nullptr) image->Load();
  }
}

void SItemAnimation::PlaySound(SGame& game) const {
  SGameContext(&game).Sounds().Play(soundName, 10, false);
}

uint16_t SItemAnimation::GetFirstImageSize(const SGame& game) const {
  if (imageIndexes.empty() || imageIndexes.front() < 0) return 0;
  const SMediaObject* image = SGameContext::Media(game).GetImage(uint32_t(imageIndexes.front()));
  if (image == nullptr) return 0;
  const int32_t width = image->GetWidth();
  // Widths that do not fit become 0 instead of wrapping: 70000 would otherwise turn into 4464.
  return width > 0 && width <= 0xFFFF ? uint16_t(width) : 0;
}

std::string SItemAnimation::FrameFault() const {
  // The hand at rest shows its rest frame; a strike starts its second sequence at that frame.
  const int32_t count = imageNames.Size();
  const std::string frames =
      count == 0 ? ", but it has no frame" : ", but its frames go from 0 to " + std::to_string(count - 1);
  // With 4 frames, a rest frame of 4 gives "rests on frame 4, but its frames go from 0 to 3".
  // Without frames even rest frame 0 is a fault. The first fault found is the one returned, and an
  // empty text means none.
  if (restFrame >= count) return "rests on frame " + std::to_string(restFrame) + frames;
  const uint8_t second = furtherBytes[0];
  if (second != kNoSecondSequence && second >= count)
    return "starts its second sequence on frame " + std::to_string(second) + frames;
  return {};
}
