#pragma once

#include <cstdint>

#include "Objects/SCardSide.h"

class SCard;

// The card match as the card rules reach it: the two sides and what a card can do to them. The card
// game state implements it. `player` names the side: true the player's, false the opponent's.
class SCardGameHost {
 public:
  virtual ~SCardGameHost() = default;

  virtual SCardSide& CardSide(bool player) = 0;
  // The attacker's outgoing markers, the defender's guards, then a wound of what is left.
  virtual void Attack(bool byPlayer, int32_t amount) = 0;
  // The side's guards take the amount in slot order; returns what passes them.
  virtual int32_t AbsorbByGuards(bool player, int32_t amount) = 0;
  // Optionally the attacker's outgoing markers, then the wounded side's incoming markers, then the
  // health loss; at 0 health the other side wins.
  virtual void Wound(bool toPlayer, int32_t amount, bool outgoingPhase) = 0;
  // Both multiplied by the combo multiplier while the combo flag is set.
  virtual void Heal(bool player, int32_t amount) = 0;
  virtual void RaiseMaxHealth(bool player, int32_t amount) = 0;
  // Into the first empty marker slot, else a random one; its number is Z, or 2 x Z under a multiplier.
  virtual void PlaceMarker(bool player, const SCard& card, int32_t multiplier) = 0;
  virtual void RemoveRandomMarker(bool player) = 0;
  virtual void RemoveAllMarkers(bool player) = 0;
  virtual void FlagMarkerHit(const SCardSide::Marker& marker) = 0;

  bool IsLowHealth(bool player) { return CardSide(player).health < 20; }
  bool AreMarkersFull(bool player) {
    for (const SCardSide::Marker& marker : CardSide(player).markers)
      if (marker.card == nullptr) return false;
    return true;
  }

  // Set by a combo card: the side plays again and its next card counts `comboMultiplier` times.
  bool comboFlag = false;
  int32_t comboMultiplier = 1;  // 1 or 2
};
