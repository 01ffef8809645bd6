#pragma once

#include <cstdint>
#include <memory>
#include <string>

class SMediaObject;

// One compiled-in card of the card game.
class SCard {
 public:
  // What the card does; the rules go by it, not by the kind.
  enum class Rule : uint8_t {
    Strike,
    SplitStrike,
    Pierce,
    ShatterStrike,
    Shatter,
    Wipe,
    Heal,
    HeroHeal,
    Restore,
    Combo,
    ComboHeal,
    BloodPrice,
    Drain,
    Bleed,
    Potion,
    TickAttack,
    TickHeal,
    TickDrain,
    Minion,
    Sapper,
    Armour,
    BoneWall,
    Weapon,
    BattleBoost,
    Ward,
    Block,
    Blunt,
    Fury,
    Reflect,
  };

  // Kind values.
  static constexpr int32_t kInstant = 1;
  static constexpr int32_t kGuard = 2;
  static constexpr int32_t kWeapon = 4;
  static constexpr int32_t kLasting = 8;
  static constexpr int32_t kCombo = 16;

  SCard();
  ~SCard();
  SCard(const SCard&) = delete;
  SCard& operator=(const SCard&) = delete;

  // The description with its numbers filled in; `value` is the marker's number, or -1 for a card in
  // a hand (the card's Z stands in).
  void FormatText(std::string& out, int32_t value) const;
  // Drawn on the plain face rather than the marked one.
  bool HasPlainFace() const { return kind == kInstant || kind == kCombo; }

  int32_t deckKind = 0;  // 0 warrior, 1 sorcerer, 2 necromancer
  int32_t index = 0;     // within its deck
  int32_t copies = 0;    // in a freshly built pile
  const char* name = nullptr;
  const char* description = nullptr;  // "%u" for the numbers, "%%" for a percent sign
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;  // turns, durability or uses of its marker
  int32_t kind = 0;
  uint16_t pictureId = 0;
  std::unique_ptr<SMediaObject> picture;  // loaded when a match starts
  Rule rule = Rule::Strike;
  // What the opponent's weighing gives: `score` when the rule's condition holds, else `otherScore`
  // (the same for a card with one score).
  int32_t score = 0;
  int32_t otherScore = 0;
};
