#pragma once

#include <cstdint>

#include "Controls/SState.h"
#include "Display/SDungeonView.h"

// The exploration state (state code 1).
class SStateGame : public SState {
 public:
  SStateGame();
  ~SStateGame() override;
  void Attach(SGame* owner) override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // Clears the state for a new game or before a load.
  void Reset();
  // A step or turn animates, a dialog is open, something is pending or the state is not in play.
  bool IsBusy() const;
  void ReleaseHeldInput();

  uint8_t gameRunning = 0;  // set while a game is played
  // The full first-person view rectangle and the view control's, logical.
  int32_t viewX = 0;
  int32_t viewY = 0;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t viewControlX = 0;
  int32_t viewControlY = 0;
  int32_t viewControlWidth = 0;
  int32_t viewControlHeight = 0;
  int32_t areaSoundChannel = -1;
  int32_t rainStrength = 0;  // 0..999
  bool busy = false;
  SDungeonView dungeonView;
};
