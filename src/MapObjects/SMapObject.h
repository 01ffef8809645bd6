#pragma once

#include <cstdint>

#include "Objects/SNamedRecord.h"

class SGame;
class SMapObjects;

// One map object of a world: a wall, door, lever or another thing placed in cells. Every placement's
// state lives in the map's entry; the object carries the rules.
class SMapObject : public SNamedRecord {
 public:
  // Marks the object's sounds as needed by the current map, so the sound bank loads them.
  void MarkSounds();

  SGame* game = nullptr;
  SMapObjects* table = nullptr;
  const char* sound1 = nullptr;
  const char* sound2 = nullptr;
  const char* sound3 = nullptr;
  uint16_t flags = 0;
  uint8_t kind = 0;
  uint8_t soundsMarked = 0;
};
