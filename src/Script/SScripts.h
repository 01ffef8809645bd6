#pragma once

class SEngineManager;
class SEngineRun;
class SGame;

// The named script programs of the loaded worlds.
class SScripts {
 public:
  // Keeps the game object, its interpreter and its manager (both must exist).
  void Init(SGame* owner);

  SGame* game = nullptr;
  SEngineRun* engineRun = nullptr;
  SEngineManager* engineManager = nullptr;
};
