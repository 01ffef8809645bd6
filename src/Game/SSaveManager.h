#pragma once

#include <cstdint>

class SGame;

// Save-game writer and reader.
class SSaveManager {
 public:
  // Writes "Save%u.save" of the slot; answers true.
  bool SaveToSlot(uint32_t slot);

  SGame* game = nullptr;
};
