/*
 * Moves one face through an archive; older versions leave flag untouched.
 */
#include "Objects/SFace.h"

#include "Core/SArchive.h"

void SFace::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  SName::Serialize(archive, version);
  if (version >= kFirstFlagVersion) archive.SerializeByte(flag);
}
