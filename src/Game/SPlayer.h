#pragma once

#include <cstdint>

class SGame;

// The player character; also a map entry that scripts can target.
class SPlayer {
 public:
  static constexpr uint8_t kScriptTargetPlayer = 17;

  // Stores the game object and marks the entry as the player's for scripts.
  void AttachGame(SGame* owner);

  SGame* game = nullptr;
  uint8_t scriptTargetKind = 0;
  uint16_t hitPoints = 0;
};
