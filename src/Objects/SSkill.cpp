/*
 * Reads or writes one skill, with fields that joined the form at different versions, and stops on
 * a governing attribute outside 1 to 5. The check runs only after a successful read, since a
 * failed archive gives no attribute worth judging.
 */
#include "Objects/SSkill.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

void SSkill::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  key.Serialize(archive, version);
  archive.SerializeCString(name);
  // The version tests follow the stored order, not the order of the versions: a version 80 world
  // has listName but no shortName, grade or description.
  if (version >= 74) archive.SerializeCString(listName);
  if (version >= 110) archive.SerializeCString(shortName);
  archive.SerializeByte(attribute);
  if (version >= 83) archive.SerializeByte(grade);
  if (version >= 86) archive.SerializeCString(description);
  // The governing attribute picks an attribute's row.
  if (!archive.IsWriting() && !archive.HasFailed() && (attribute < 1 || attribute > kLastAttribute))
    FATAL_ERROR_DETAIL("Objects/SSkills", 152,
                       "%s: skill \"%s\" is governed by attribute %u; attributes go from 1 to %d",
                       archive.GetRecordName().c_str(), key.name != nullptr ? key.name : "",
                       unsigned(attribute), kLastAttribute);
}
