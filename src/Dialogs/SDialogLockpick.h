#pragma once

#include <cstdint>

#include "Controls/SWindow.h"

class SItemEntry;

// Picking a lock: the player's lockpicks, the one chosen and the chance. Its controls come with its own work;
// the exploration state already holds it.
class SDialogLockpick : public SWindow {
 public:
  void Layout();
  SItemEntry* chosenLockpick = nullptr;
  int32_t chance = 0;
};
