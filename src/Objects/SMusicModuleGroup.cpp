/*
 * Passes name, text, count and both values through the archive in their stored order.
 */
#include "Objects/SMusicModuleGroup.h"

#include "Core/SArchive.h"

void SMusicModuleGroup::Serialize(SArchive& archive, int /*version*/) {
  archive.SerializeCString(name);
  archive.SerializeCString(text);
  archive.SerializeShort(count);
  archive.SerializeShort(values[0]);
  archive.SerializeShort(values[1]);
}
