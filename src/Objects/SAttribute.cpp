/*
 * Moves one attribute row to or from an archive, or sets it from texts whose name and abbreviation
 * pointers are kept uncopied.
 */
#include "Objects/SAttribute.h"

#include "Core/SArchive.h"

void SAttribute::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  key.Serialize(archive, version);
  archive.SerializeCString(name);
  archive.SerializeCString(abbreviation);
}

void SAttribute::Set(const char* keyText, const char* nameText, const char* abbreviationText) {
  key.SetName(keyText);
  name = nameText;
  abbreviation = abbreviationText;
}
