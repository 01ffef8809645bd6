#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

// A game state: a window that the game object enters, leaves, suspends and resumes.
class SState : public SWindow {
 public:
  // Entered with the four entry parameters of the state being left; returns a state code (0 none).
  // By default keeps the parameters and forgets the modal child and the hovered control.
  virtual int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4);  // 18
  virtual void Leave();                                                   // 19
  virtual int32_t Resume();                                               // 20

  int32_t stateValue = 0;  // each state's own use
  int32_t entryParams[4] = {0, 0, 0, 0};
  // Set by a state that wants to come back: the switch keeps it on the suspended stack.
  uint8_t suspended = 0;
};
