#include "Objects/SSkill.h"

#include "Core/SArchive.h"

void SSkill::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  key.Serialize(archive, version);
  archive.SerializeCString(name);
  if (version >= 74) archive.SerializeCString(listName);
  if (version >= 110) archive.SerializeCString(shortName);
  archive.SerializeByte(attribute);
  if (version >= 83) archive.SerializeByte(grade);
  if (version >= 86) archive.SerializeCString(description);
}
