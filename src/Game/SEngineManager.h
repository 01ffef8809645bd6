#pragma once

#include <cstdint>

class SEngineRun;
class SGame;

// The script-engine manager: the call context and the table of script functions.
class SEngineManager {
 public:
  SEngineManager() = default;
  ~SEngineManager();
  // Keeps the game object and links with the game's interpreter in both directions.
  void Init(SGame* owner);
  // Sets the exploration state's rain strength, clamped to 0..999.
  void SetRain(int32_t strength);

  SGame* game = nullptr;
  SEngineRun* engineRun = nullptr;
  int32_t callContextKind = 1;
  int32_t callContextX = -1;
  int32_t callContextY = -1;
  uint32_t callContext[2] = {0, 0};
};
