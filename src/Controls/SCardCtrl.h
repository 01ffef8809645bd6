#pragma once

#include "Controls/SCtrl.h"

class SCard;
class SMediaObject;

// A card of the card game: its background with the face picture on it. Fires on a press.
class SCardCtrl : public SCtrl {
 public:
  // Where the face goes on the card.
  static constexpr int32_t kFaceX = 22;
  static constexpr int32_t kFaceY = 12;
  static constexpr int32_t kFaceSize = 72;

  SCardCtrl() { inputMask = kInputPointer; }
  int32_t OnPointerDown(int32_t px, int32_t py) override { return FireOnHit(px, py); }
  void Draw() override;

  // Puts the card at its resting position, or raiseHeight above it while raised.
  void SetRaised(bool on) {
    raised = on;
    x = restingX;
    y = restingY - (raised ? raiseHeight : 0);
  }

  SMediaObject* background = nullptr;
  SMediaObject* face = nullptr;
  const SCard* card = nullptr;  // the card shown
  int32_t restingX = 0;
  int32_t restingY = 0;
  int32_t raiseHeight = 0;
  bool raised = false;
};
