/*
 * Moves one race between its row and the world form; a read below version 52 leaves extraName as
 * it was.
 */
#include "Objects/SRace.h"

#include "Core/SArchive.h"

void SRace::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  key.Serialize(archive, version);
  archive.SerializeString(name);
  abilityName.Serialize(archive, version);
  description.Serialize(archive, version);
  if (version >= kFirstExtraNameVersion) extraName.Serialize(archive, version);
}
