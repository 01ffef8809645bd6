#pragma once

class SGame;

// The script interpreter.
class SEngineRun {
 public:
  SEngineRun() = default;
  // Keeps the game object and builds the interpreter's tables.
  void Init(SGame* owner);
  // Frees the interpreter's variables, frames, names and text; the caller then frees the object.
  void Shutdown();

  SGame* game = nullptr;
};
