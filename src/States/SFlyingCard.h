#pragma once

#include <cstdint>

class SCard;
class SCardCtrl;

// A hand card moving across the table: dealt from a draw pile to its hand slot, or played from its
// hand slot to the played pile.
struct SFlyingCard {
  float x = 0;
  float y = 0;
  float fromX = 0;
  float fromY = 0;
  int32_t toX = 0;
  int32_t toY = 0;
  int32_t duration = 0;  // ms
  int32_t elapsed = 0;   // ms, at most the duration
  int32_t delay = 0;     // ms before it starts moving
  SCardCtrl* control = nullptr;
  const SCard* card = nullptr;
  bool playerSide = false;
  int32_t handSlot = 0;  // 0..4
  bool resolve = false;  // played (resolved on landing), not dealt
};
