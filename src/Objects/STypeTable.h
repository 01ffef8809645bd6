#pragma once

class SGame;

// The common shape of a world's type table; one of each lives inside SGame and points back to it.
class STypeTable {
 public:
  void SetGame(SGame* owner) { game = owner; }
  // Deletes the table's records and frees the world records it kept (empty until worlds load).
  void Clear() {}

  SGame* game = nullptr;
};
