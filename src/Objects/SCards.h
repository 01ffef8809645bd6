#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Objects/SCard.h"
#include "Objects/SCardSide.h"

class PdbFile;
class SCardGameHost;
class SGame;

// The card-game rules: three compiled-in decks of 25 cards, the building of a side's draw pile and
// what every card does in each phase of a match.
class SCards {
 public:
  static constexpr int kDeckCount = 3;
  static constexpr int kDeckSize = 25;

  // Phase codes of Resolve.
  enum Phase : int32_t {
    kPlay = 1,
    kTick = 2,
    kOutgoing = 3,
    kIncoming = 4,
    kEvaluate = 5,
  };

  // Keeps the game object and its database and writes the 75 cards.
  void Init(SGame* owner);

  SCard& GetCard(int32_t deckKind, int32_t index) { return cards[size_t(deckKind * kDeckSize + index)]; }
  // Empties the pile, appends each card's index as many times as its copies, then makes 100
  // exchanges of two positions drawn with the game's generator.
  void BuildDeck(int32_t deckKind, std::vector<int32_t>& pile);

  // One phase of one card for its actor (`playerActs`). `value` is the running damage of the
  // outgoing and incoming phases; `marker` the slot that holds the card in the marker phases (null
  // in the play and evaluate phases); `multiplier` the play multiplier. Returns the evaluation score
  // in the evaluate phase, else 0.
  int32_t Resolve(SCardGameHost& match, const SCard& card, bool playerActs, int32_t phase, int32_t& value,
                  SCardSide::Marker* marker, int32_t multiplier);

  // trunc(value x p / 100), and 1 for a 0 (-1 when p is negative).
  static int32_t Percent(int32_t value, int32_t p);
  // A guard takes p percent of the damage, at most its durability, and is flagged as hit.
  static void AbsorbPercent(SCardGameHost& match, int32_t p, int32_t& value, SCardSide::Marker& marker);
  // The damage drops by p percent (not below 0); the marker is flagged as hit.
  static void ReducePercent(SCardGameHost& match, int32_t p, int32_t& value, SCardSide::Marker& marker);
  // The damage grows by p percent and the marker loses one use.
  static void BoostPercentUse(int32_t p, int32_t& value, SCardSide::Marker& marker);
  static void BoostPercent(int32_t p, int32_t& value);

  SGame* game = nullptr;
  PdbFile* gameData = nullptr;  // where the card pictures are read from
  // Lets a reflected attack reflect no further; the match clears it around every card's play.
  int32_t reflectionCounter = 0;
  std::array<SCard, kDeckCount * kDeckSize> cards;

 private:
  int32_t Play(SCardGameHost& match, const SCard& card, bool actor, int32_t multiplier);
  void Tick(SCardGameHost& match, const SCard& card, bool owner);
  void Incoming(SCardGameHost& match, const SCard& card, bool owner, int32_t& value,
                SCardSide::Marker& marker);
  static int32_t Evaluate(SCardGameHost& match, const SCard& card, bool actor);
};
