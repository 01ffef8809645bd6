#pragma once

#include <cstdint>
#include <memory>

class SArchive;
class SGame;
class SNpcType;

// One test of a conversation: a value of the game (by kind) compared with a constant. The text
// points into the loaded world record.
class SNpcCondition {
 public:
  static constexpr uint8_t kTag = ' ';
  static constexpr uint8_t kKindAnswer = 2;

  // The world form in both directions: tag, text, value, kind, op, key.
  void Serialize(SArchive& archive);
  // A presence byte and, when not 0, a condition, in both directions (reading creates it).
  static void SerializeOptional(SArchive& archive, std::unique_ptr<SNpcCondition>& condition);
  // The game value of the kind compared with the value; kind 0 is always true, an unknown kind false.
  bool Evaluate(const SNpcType* npc, SGame& game) const;
  // The op applied to (game value, value); truth values come as 0 and 1, an unknown op is false.
  bool Compare(int32_t gameValue) const;
  // Whether the key names a row of the table its kind reads (attribute, skill or amount).
  bool HasValidKey() const;

  const char* text = nullptr;
  int16_t value = 0;
  uint8_t kind = 0;
  uint8_t op = 0;
  uint8_t key = 0;
};
