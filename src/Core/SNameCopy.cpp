/*
 * Owns the name's heap text; each change works on a local mutable pointer that must then be stored
 * back in name.
 */
#include "Core/SNameCopy.h"

#include "Core/SArchive.h"

SNameCopy::~SNameCopy() {
  delete[] const_cast<char*>(name);
}

void SNameCopy::SetName(const char* text) {
  char* owned = const_cast<char*>(name);
  String::ReplaceCopy(owned, text);
  name = owned;
}

void SNameCopy::Serialize(SArchive& archive, int /*version*/) {
  char* owned = const_cast<char*>(name);
  archive.SerializeOwnedCString(owned);
  name = owned;
}
