#pragma once

#include <cstdint>

class SDungeonMap;
class SMonster;

// One townsperson the exploration state moves; cells are window cells, positions 16-bit sub-cell units.
struct STownsperson {
  enum State : uint8_t { kChoose = 0, kWalk = 1, kWait = 2, kLook = 3 };
  SMonster* monster = nullptr;
  SDungeonMap* map = nullptr;
  int32_t timer = 0;
  int16_t stepX = 0, stepY = 0;  // per tick while walking; 65,536 is one cell
  int8_t startX = 0, startY = 0;
  int8_t targetX = 0, targetY = 0;
  int8_t currentX = 0, currentY = 0;
  uint8_t seen = 1;
  uint8_t state = kChoose;
  int8_t facing = 0;         // the facing code to turn to
  int8_t turnThrough = -1;   // shown first on a large turn; -1 none
  uint8_t turnCountdown = 0;
  // Where the picture stands while the monster has no view number.
  int32_t ownX = 0x8000, ownY = 0x8000;
};

// A townsperson's picture position kept across a window rebuild.
struct STownspersonPosition {
  const SMonster* monster = nullptr;
  uint16_t x = 0x8000, y = 0x8000;
  uint16_t pose = 0;
};
