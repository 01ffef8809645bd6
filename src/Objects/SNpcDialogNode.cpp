/*
 * Reads and writes one dialogue node and decides whether it can be shown and with which answers.
 * Conditions and answers sit in fixed slots that may be empty, so the loops test for null.
 */
#include "Objects/SNpcDialogNode.h"

#include "Core/SArchive.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"

void SNpcDialogNode::Serialize(SArchive& archive) {
  archive.SerializeTag(kTag);
  for (std::unique_ptr<SNpcCondition>& condition : conditions)
    SNpcCondition::SerializeOptional(archive, condition);
  archive.SerializeCString(text);
  for (std::unique_ptr<SNpcDialogAnswer>& answer : answers) {
    uint8_t present = answer != nullptr ? 1 : 0;
    archive.SerializeByte(present);
    // An absent answer still uses up its slot, so later answers keep their index.
    if (present == 0 || archive.HasFailed()) continue;
    if (!archive.IsWriting()) answer = std::make_unique<SNpcDialogAnswer>();
    answer->Serialize(archive);
  }
  archive.SerializeBuffer16(script, scriptLength);
  if (scriptLength == 0) script = nullptr;
}

int SNpcDialogNode::GetConditionCount() const {
  // Gaps count: conditions in slots 0 and 3 alone give 4, not 2.
  for (int i = kConditions; i > 0; --i)
    if (conditions[i - 1] != nullptr) return i;
  return 0;
}

int SNpcDialogNode::GetAnswerCount() const {
  for (int i = kAnswers; i > 0; --i)
    if (answers[i - 1] != nullptr) return i;
  return 0;
}

bool SNpcDialogNode::ConditionsPass(const SNpcType* npc, SGame& game) const {
  // A node without conditions therefore passes only while no answer is pending.
  bool readsAnswer = false;
  for (const std::unique_ptr<SNpcCondition>& condition : conditions) {
    if (condition == nullptr) continue;
    if (!condition->Evaluate(npc, game)) return false;
    if (condition->kind == SNpcCondition::kKindAnswer) readsAnswer = true;
  }
  // A node that does not answer the player's choice waits until the choice is dealt with.
  return readsAnswer || game.engineManager == nullptr || game.engineManager->currentAnswer == 0;
}

int SNpcDialogNode::GetVisibleAnswers(SNpcDialogAnswer* (&slots)[kAnswers], const SNpcType* npc,
                                      SGame& game) const {
  int shown = 0;
  for (SNpcDialogAnswer*& slot : slots) slot = nullptr;
  for (int i = 0; i < GetAnswerCount(); ++i) {
    SNpcDialogAnswer* answer = answers[i].get();
    if (answer == nullptr) continue;
    if (answer->condition != nullptr && !answer->condition->Evaluate(npc, game)) continue;
    // If answers 0 to 2 exist and 1 is hidden, slots 0 and 2 are filled and the result is 2.
    // Callers must test each slot instead of reading the first two.
    slots[i] = answer;
    ++shown;
  }
  return shown;
}
