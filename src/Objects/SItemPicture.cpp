/*
 * Stores an inventory picture's record and loads its image together with the media variants.
 * Serialize handles the names of the variants, Load the pictures themselves.
 */
#include "Objects/SItemPicture.h"

#include "Core/SArchive.h"
#include "Game/SGame.h"
#include "Game/SMediaObject.h"

namespace {
// Worlds of these versions store a spare byte after a 0 noImage.
constexpr int kFirstSpareByteVersion = 45;
constexpr int kLastSpareByteVersion = 46;
}  // namespace

void SItemPicture::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeByte(noImage);
  // The test depends on noImage, so that byte must be handled first.
  if (version >= kFirstSpareByteVersion && version <= kLastSpareByteVersion && noImage == 0) {
    uint8_t spare = 0;
    archive.SerializeByte(spare);
  }
  ReadMediaVariantNames(archive);
}

void SItemPicture::Load(SGame& game) {
  if (noImage != 0) return;
  SMediaStore& store = game.mediaStore;
  // Index 0 means unresolved, so the name is looked up instead.
  SMediaObject* image = imageIndex != 0 ? store.GetImage(imageIndex) : store.FindImage(GetName());
  if (image != nullptr) image->Load();
  LoadMediaVariants(&game);
}
