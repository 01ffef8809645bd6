#pragma once

#include <cstdint>

#include "Core/SName.h"
#include "Script/SScriptValue.h"

class SArchive;

// A named script global of a world; its name points into the world record, its value starts as
// the integer 0 and travels in saves.
class SScriptGlobal {
 public:
  static constexpr uint8_t kTag = 17;
  // Worlds up to this version store a value with each global, which loading drops.
  static constexpr int kLastStoredValueVersion = 67;

  // The world form in both directions: tag, name and, up to version 67, a value.
  void Serialize(SArchive& archive, int version);
  // The value's kind and its text or integer in both directions (a text when the kind byte is not 0).
  // With `savedKind`, as a save holds it: a kind other than 0 (integer) or 1 (text) is refused.
  void SerializeValue(SArchive& archive, bool savedKind = false);

  SName name;
  SScriptValue value;
};
