/*
 * Reads or writes one dialogue answer, as the archive's direction decides.
 */
#include "Objects/SNpcDialogAnswer.h"

#include "Core/SArchive.h"

void SNpcDialogAnswer::Serialize(SArchive& archive) {
  archive.SerializeTag(kTag);
  SNpcCondition::SerializeOptional(archive, condition);
  archive.SerializeCString(text);
}
