#pragma once

#include <cstdint>
#include <memory>

#include "Objects/SNpcCondition.h"
#include "Objects/SNpcDialogAnswer.h"

class SArchive;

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

  std::unique_ptr<SNpcCondition> conditions[kConditions];
  const char* text = nullptr;
  std::unique_ptr<SNpcDialogAnswer> answers[kAnswers];
  const uint8_t* script = nullptr;  // null when the length is 0
  uint16_t scriptLength = 0;
};
