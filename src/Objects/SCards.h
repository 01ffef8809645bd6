#pragma once

class SGame;

// The card-game rules: three compiled-in decks of 25 cards.
class SCards {
 public:
  void Init(SGame* owner);

  SGame* game = nullptr;
};
