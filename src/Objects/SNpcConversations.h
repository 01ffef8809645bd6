#pragma once

class SGame;

class SNpcConversations {
 public:
  void SetGame(SGame* owner) { game = owner; }
  // Deletes the conversations the table owns.
  void Clear();

  SGame* game = nullptr;
};
