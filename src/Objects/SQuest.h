#pragma once

#include <cstdint>

#include "Core/SName.h"

class SArchive;

// A quest of a world: the key that scripts use, the title of the quest messages and the description
// of the quest log. The texts point into the world record.
class SQuest {
 public:
  static constexpr uint8_t kTag = 9;

  // The world form in both directions: tag, name, title, description.
  void Serialize(SArchive& archive, int version);

  SName name;
  const char* title = nullptr;
  const char* description = nullptr;
};
