/*
 * Holds a name as a bare pointer; CopyFrom and Assign go through the virtual SetName, so a
 * subclass changes how both store text.
 */
#include "Core/SName.h"

#include <cstring>

#include "Core/SArchive.h"

void SName::SetName(const char* text) {
  name = text;
}

void SName::Serialize(SArchive& archive, int /*version*/) {
  archive.SerializeCString(name);
}

void SName::CopyFrom(const SName& other) {
  SetName(other.name);
}

void SName::Assign(const char* text) {
  SetName(text);
}

bool SName::Equals(const char* text) const {
  return name && text && std::strcmp(name, text) == 0;
}
