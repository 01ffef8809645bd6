#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Core/PdbFile.h"
#include "Core/Random.h"
#include "Game/GameGLFixture.h"
#include "Objects/SCards.h"
#include "Objects/SNpcType.h"
#include "States/SStateCard.h"

namespace OrvaneTest {

// A card table on a real offscreen screen: the game's font, the interface pictures of the table
// written as files, every card face a small coloured picture, one NPC type to play against, and a
// seeded generator. `table` is a card state of its own, attached to the game.
class CardTableFixture : public GameGLFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The screen of a layout code; the table's pictures stay.
  void Screen(int32_t code, int32_t width, int32_t height);
  // Enters a match for `stake` against the NPC type with the deck choice.
  void EnterMatch(uint32_t stake, int32_t deckChoice);
  // Moves the game clock by `ms` and runs one update of the table.
  int32_t Step(uint32_t ms);
  // Steps 10 ms at a time until no card flies and no pause runs (at most `limit` ms).
  void Settle(uint32_t limit = 10000);

  const SCard& Card(int32_t deck, int32_t index) { return game->cards.GetCard(deck, index); }
  SCardSide& Player() { return table->CardSide(true); }
  SCardSide& Opponent() { return table->CardSide(false); }

  std::unique_ptr<PdbFile> gameData;
  std::unique_ptr<SStateCard> table;
};

}  // namespace OrvaneTest
