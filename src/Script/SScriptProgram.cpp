/*
 * Moves one program record through the archive in field order, then derives where its bytes start
 * in the record.
 */
#include "Script/SScriptProgram.h"

#include "Core/SArchive.h"

void SScriptProgram::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kRecordTag);
  name.Serialize(archive, version);
  if (version >= kFirstKindVersion) archive.SerializeByte(kind);
  archive.SerializeBuffer16(code, length);
  recordOffset = archive.GetOffset() - length;
}
