#include "Script/SScriptGlobal.h"

#include <string>

#include "Core/SArchive.h"

void SScriptGlobal::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  if (version > kLastStoredValueVersion) return;
  SerializeValue(archive);
  if (archive.IsWriting()) return;
  // A world's stored value never counts: every global starts as the integer 0.
  value = SScriptValue();
}

void SScriptGlobal::SerializeValue(SArchive& archive, bool savedKind) {
  uint8_t kind = value.IsText() ? 1 : 0;
  archive.SerializeByte(kind);
  if (savedKind && kind > 1 && !archive.IsWriting())
    archive.Reject("a global's value has the kind " + std::to_string(kind) + " at offset " +
                   std::to_string(archive.GetOffset() - 1));
  if (archive.IsWriting()) {
    if (kind != 0)
      archive.SerializeString(value.text);
    else
      archive.SerializeInt(value.number);
    return;
  }
  if (kind != 0) {
    std::string text;
    archive.SerializeString(text);
    // A saved text is already in its stored form; setting it again keeps it and bounds its length.
    value.SetText(text);
  } else {
    int32_t number = 0;
    archive.SerializeInt(number);
    value.SetInt(number);
  }
}
