#include "Objects/SNpcCondition.h"

#include "Core/SArchive.h"

void SNpcCondition::Serialize(SArchive& archive) {
  archive.SerializeTag(kTag);
  archive.SerializeCString(text);
  archive.SerializeShort(value);
  archive.SerializeByte(kind);
  archive.SerializeByte(op);
  archive.SerializeByte(key);
}

void SNpcCondition::SerializeOptional(SArchive& archive, std::unique_ptr<SNpcCondition>& condition) {
  uint8_t present = condition != nullptr ? 1 : 0;
  archive.SerializeByte(present);
  if (present == 0 || archive.HasFailed()) return;
  if (!archive.IsWriting()) condition = std::make_unique<SNpcCondition>();
  condition->Serialize(archive);
}
