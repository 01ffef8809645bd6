/*
 * One call order serves reading and writing, so moving a call changes the stored form itself.
 */
#include "Objects/SQuest.h"

#include "Core/SArchive.h"

void SQuest::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  archive.SerializeCString(title);
  archive.SerializeCString(description);
}
