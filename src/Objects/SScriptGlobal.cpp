/*
 * Carries a script global to and from a world; its value is a kind byte followed by either a text
 * or an integer.
 */
#include "Objects/SScriptGlobal.h"

#include "Core/SArchive.h"

void SScriptGlobal::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  if (version > kLastStoredValueVersion) return;
  // A read must still pass over the stored value, though it is dropped below.
  SerializeValue(archive);
  if (archive.IsWriting()) return;
  // A world's stored value never counts: every global starts as the integer 0.
  isText = false;
  text.clear();
  value = 0;
}

void SScriptGlobal::SerializeValue(SArchive& archive) {
  uint8_t kind = isText ? 1 : 0;
  archive.SerializeByte(kind);
  isText = kind != 0;
  if (isText) {
    archive.SerializeString(text);
    // The member of the other kind is reset, so no stale value stays behind.
    if (!archive.IsWriting()) value = 0;
  } else {
    archive.SerializeInt(value);
    if (!archive.IsWriting()) text.clear();
  }
}
