#include "Objects/SAlchemyRecipe.h"

#include "Core/SArchive.h"

void SAlchemyRecipe::Serialize(SArchive& archive, int version) {
  archive.SerializeTag(kTag);
  name.Serialize(archive, version);
  for (Condition& condition : conditions) {
    archive.SerializeByte(condition.type);
    archive.SerializeByte(condition.key);
    archive.SerializeCString(condition.name);
  }
  archive.SerializeCString(productName);
  archive.SerializeShort(strengthBase);
  archive.SerializeShort(strengthPerSkill);
  archive.SerializeShort(durationBase);
  archive.SerializeShort(durationPerSkill);
  archive.SerializeByte(lastByte);
}
