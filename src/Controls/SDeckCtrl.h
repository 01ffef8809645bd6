#pragma once

#include <cstdint>

#include "Controls/SCtrl.h"

class SCard;
class SMediaObject;

// A stack of cards of the card game: an empty slot, one card with its face, or a pile that grows
// with the number of cards. Fires on a press.
class SDeckCtrl : public SCtrl {
 public:
  SDeckCtrl() { inputMask = kInputPointer; }
  int32_t OnPointerDown(int32_t px, int32_t py) override { return FireOnHit(px, py); }
  void Draw() override;

  // The cards of the pile drawn for a card count.
  static int32_t PileCards(int32_t count) { return count / 5 + (count < 5 ? 1 : 0); }

  const SCard* card = nullptr;  // the card shown on a pile of one
  SMediaObject* cardBack = nullptr;
  SMediaObject* face = nullptr;
  SMediaObject* emptySlot = nullptr;
  int32_t count = 0;
};
