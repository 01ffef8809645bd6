#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/SMonsterEffect.h"

class SArchive;

// The active effects of one monster of a map, by the monster's id.
class SMonsterEffectList {
 public:
  // The save form: monster id, u16 count, the effects.
  void Save(SArchive& archive);
  // A count that cannot fit in what is left of the record is refused as damaged.
  void Load(SArchive& archive, int version);

  uint8_t monsterId = 0;
  std::vector<std::unique_ptr<SMonsterEffect>> effects;
};
