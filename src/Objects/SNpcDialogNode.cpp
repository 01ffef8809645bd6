#include "Objects/SNpcDialogNode.h"

#include "Core/SArchive.h"

void SNpcDialogNode::Serialize(SArchive& archive) {
  archive.SerializeTag(kTag);
  for (std::unique_ptr<SNpcCondition>& condition : conditions)
    SNpcCondition::SerializeOptional(archive, condition);
  archive.SerializeCString(text);
  for (std::unique_ptr<SNpcDialogAnswer>& answer : answers) {
    uint8_t present = answer != nullptr ? 1 : 0;
    archive.SerializeByte(present);
    if (present == 0 || archive.HasFailed()) continue;
    if (!archive.IsWriting()) answer = std::make_unique<SNpcDialogAnswer>();
    answer->Serialize(archive);
  }
  archive.SerializeBuffer16(script, scriptLength);
  if (scriptLength == 0) script = nullptr;
}

int SNpcDialogNode::GetConditionCount() const {
  for (int i = kConditions; i > 0; --i)
    if (conditions[i - 1] != nullptr) return i;
  return 0;
}

int SNpcDialogNode::GetAnswerCount() const {
  for (int i = kAnswers; i > 0; --i)
    if (answers[i - 1] != nullptr) return i;
  return 0;
}
