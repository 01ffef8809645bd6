/*
 * Moves one loot line between its world form and memory, then turns its type number into a name.
 * On loading, Serialize has to come before Resolve, which works from the number just read.
 */
#include "Objects/SLootSpec.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Objects/SItemType.h"

void SLootSpec::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  archive.SerializeShort(typeNumber);
  archive.SerializeByte(count);
  archive.SerializeByte(level);
  archive.SerializeByte(chance);
  // Older worlds leave quality as it stood, 100 in a fresh spec.
  if (version >= kFirstQualityVersion) archive.SerializeByte(quality);
  // An unnamed line draws from the random table of its level.
  if (!archive.IsWriting() && !archive.HasFailed() && level > kLastLevel)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 299, "%s: a loot line has level %u; levels go from 0 to %d",
                       archive.GetRecordName().c_str(), unsigned(level), kLastLevel);
}

void SLootSpec::Resolve(std::span<SItemType* const> localTypes, const std::string& recordName) {
  if (typeNumber == 0) {
    typeName = nullptr;
    return;
  }
  // A table of 5 entries accepts numbers 1 to 4; 5 is already past its end.
  const SItemType* type = typeNumber < localTypes.size() ? localTypes[typeNumber] : nullptr;
  if (type == nullptr)
    FATAL_ERROR_DETAIL("Objects/SItemTypes", 298,
                       "A loot line in \"%s\" names item type %u, which the world's local table lacks",
                       recordName.c_str(), unsigned(typeNumber));
  typeName = type->name.name;
}
