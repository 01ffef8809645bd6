#pragma once

#include <cstdint>
#include <memory>

class SArchive;

// One test of a conversation: a value of the game (by kind) compared with a constant. The text
// points into the loaded world record.
class SNpcCondition {
 public:
  static constexpr uint8_t kTag = ' ';

  // The world form in both directions: tag, text, value, kind, op, key.
  void Serialize(SArchive& archive);
  // A presence byte and, when not 0, a condition, in both directions (reading creates it).
  static void SerializeOptional(SArchive& archive, std::unique_ptr<SNpcCondition>& condition);

  const char* text = nullptr;
  int16_t value = 0;
  uint8_t kind = 0;
  uint8_t op = 0;
  uint8_t key = 0;
};
