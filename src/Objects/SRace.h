#pragma once

#include <cstdint>
#include <string>

#include "Core/SNameCopy.h"

class SArchive;

// One of the six races. Every text is an owned copy: the rows keep what the last world chunk wrote
// after the game reset has freed that chunk's record.
class SRace {
 public:
  static constexpr uint8_t kTag = 'O';
  static constexpr int kFirstExtraNameVersion = 52;

  // The world form in both directions: tag, key, name, abilityName, description and, from version 52,
  // extraName.
  void Serialize(SArchive& archive, int version);

  SNameCopy key;
  std::string name;
  SNameCopy abilityName;  // the ability a new character of the race receives
  SNameCopy description;
  SNameCopy extraName;
};
