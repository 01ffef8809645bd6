#pragma once

#include <cstdint>
#include <memory>

#include "Objects/SNpcCondition.h"
#include "Objects/SNpcDialogAnswer.h"

class SArchive;
class SGame;
class SNpcType;

// One step of a conversation: its conditions, the text, the answers and the compiled script run
// when it is shown (which points into the loaded world record).
class SNpcDialogNode {
 public:
  static constexpr uint8_t kTag = '"';
  static constexpr int kConditions = 5;
  static constexpr int kAnswers = 4;

  // The world form in both directions.
  void Serialize(SArchive& archive);
  // The index of the last present condition (answer) plus one.
  int GetConditionCount() const;
  int GetAnswerCount() const;
  // Every present condition passes, and no answer is pending unless a condition reads the answer.
  bool ConditionsPass(const SNpcType* npc, SGame& game) const;
  // Fills the slots with the answers that show, each at its own index (hidden ones leave a gap);
  // returns how many show.
  int GetVisibleAnswers(SNpcDialogAnswer* (&slots)[kAnswers], const SNpcType* npc, SGame& game) const;

  std::unique_ptr<SNpcCondition> conditions[kConditions];
  const char* text = nullptr;
  std::unique_ptr<SNpcDialogAnswer> answers[kAnswers];
  const uint8_t* script = nullptr;  // null when the length is 0
  uint16_t scriptLength = 0;
};
