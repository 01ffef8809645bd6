/*
 * Moves an item class to or from a world record field by field, so the order of calls is the
 * record's layout.
 */
#include "Objects/SItemClass.h"

#include "Core/SArchive.h"

void SItemClass::Serialize(SArchive& archive, int version) {
  name.Serialize(archive, version);
  archive.SerializeCString(pictureName);
  archive.SerializeCString(iconName);
  archive.SerializeCString(animationName);
  archive.SerializeInt(number);
  for (int i = 0; i < 5; ++i) archive.SerializeShort(numbers[i]);
  // Reading an older world leaves this number as it was, 1000 in a fresh object.
  if (version >= kFirstSixthNumberVersion) archive.SerializeShort(numbers[5]);
  archive.SerializeByte(bytes[0]);
  archive.SerializeByte(bytes[1]);
}
