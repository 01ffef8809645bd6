/*
 * Moves one sky between its fields and an archive, with version gates deciding which fields are
 * present.
 */
#include "Objects/SSky.h"

#include "Core/SArchive.h"

void SSky::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  SName::Serialize(archive, version);
  if (version >= kFirstSecondPictureVersion) archive.SerializeCString(secondPicture);
  archive.SerializeByte(period);
  archive.SerializeByte(cloudLevel);
  if (version >= kFirstColourVersion) {
    archive.SerializeShort(colour);
    archive.SerializeByte(light);
  }
  if (version >= kFirstDriftingVersion) archive.SerializeByte(drifting);
  // Runs after the name is read; an unnamed sky gets the empty text.
  if (!archive.IsWriting() && secondPicture == nullptr) secondPicture = name != nullptr ? name : "";
}
