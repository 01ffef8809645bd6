#pragma once

class SGame;

// The loaded worlds and the world files found among the resources.
class SWorldList {
 public:
  void SetGame(SGame* owner) { game = owner; }

  SGame* game = nullptr;
};
