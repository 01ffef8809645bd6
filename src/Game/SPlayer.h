#pragma once

#include <cstdint>
#include <string>

class SArchive;
class SGame;
class SSaveManager;

// The player character; also a map entry that scripts can target.
class SPlayer {
 public:
  static constexpr uint8_t kScriptTargetPlayer = 17;

  // Stores the game object and marks the entry as the player's for scripts.
  void AttachGame(SGame* owner);
  // The new-game defaults; nothing without a current world.
  void Reset();
  // Sets the player up from the character-creation data.
  void NewCharacter();

  // Record 3003 of a save: written in the current format, read in that of any version into a
  // player that Reset has just cleared.
  void Save(SArchive& archive, SSaveManager& saveManager);
  void Load(SArchive& archive, int version, SSaveManager& saveManager);

  SGame* game = nullptr;
  uint8_t scriptTargetKind = 0;
  std::string name;
  std::string portrait;
  uint16_t hitPoints = 0;
  uint32_t gold = 0;
};
