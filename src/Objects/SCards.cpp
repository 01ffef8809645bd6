/*
 * Holds the card data of the three decks and carries out what a card does in a match. Init copies
 * the table rows into the card objects, and BuildDeck turns their copy counts into a shuffled pile
 * of indexes. Resolve then takes a card through one of five phases, and the card's rule picks the
 * branch inside the phase. Health and markers are changed through the match object, while the
 * value of an attack is passed by reference and altered in place. Rules that last are laid as
 * markers by Play and do their work in the later phases.
 */
#include "Objects/SCards.h"

#include <algorithm>
#include <utility>

#include "Core/Random.h"
#include "Game/SCardGameHost.h"
#include "Game/SGame.h"

namespace {

using Rule = SCard::Rule;

// The table below fills this by position, so moving a field shifts the values of each row. What x
// and y mean depends on the rule: Bleed attacks for x when played and wounds for y on a tick,
// while Armour uses x as a percentage.
struct CardRow {
  const char* name;
  int32_t copies;
  int32_t kind;
  int32_t x, y, z;
  const char* text;
  Rule rule;
  int32_t score;
  int32_t otherScore;  // 0: one score
};

// Picture id of each deck's first card. A card's place in the deck is added to it, so the third
// sorcerer card gets 3602, and reordering the rows of a deck also changes which picture a card
// shows.
constexpr uint16_t kFirstPicture[SCards::kDeckCount] = {3570, 3600, 3630};

// Texts in the game font's signs ("$" e-acute, "#" a-grave, "*" e-grave, "\r" a line break).
constexpr CardRow kDecks[SCards::kDeckCount][SCards::kDeckSize] = {
    {
        // Warrior: 55 cards in a fresh pile.
        {"Entaille", 3, 1, 2, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"Coups", 3, 1, 3, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"Coup de hache", 3, 1, 4, 0, 0, "Cause %u de dommage, la moiti$ sur les d$fenses.",
         Rule::SplitStrike, 80, 0},
        {"Saign$e", 3, 8, 1, 3, 3,
         "Cause %u de dommage et l'ennemi perd %u points de vie par tour. %u tours.", Rule::Bleed, 40, 60},
        {"Assaut^", 3, 1, 2, 0, 0, "Cause %u de dommage et enl*ve un marqueur # l'adversaire.",
         Rule::ShatterStrike, 70, 0},
        {"Double Lames", 2, 1, 8, 0, 0, "Cause %u de dommage, la moiti$ sur les d$fenses.", Rule::SplitStrike,
         80, 0},
        {"Traitrise", 3, 1, 5, 0, 0, "Cause %u de dommage et ignore les d$fenses.", Rule::Pierce, 80, 0},
        // Shows the X it resolves with rather than a fixed 55.
        {"Blocage", 1, 8, 50, 0, 2, "%u%% de dommage r$sistance. Tour %u.", Rule::Block, 40, 60},
        {"Courage", 1, 1, 0, 0, 0, "Carte combo, vous reprenez une carte avec effets doubl$s.", Rule::Combo,
         80, 0},
        {"Blindage", 2, 2, 20, 0, 8, "%u%% r$duction dommage par tour. Durabilit$ %u points.", Rule::Armour,
         40, 60},
        {"Ep$e longue", 3, 4, 20, 0, 5, "Augmente les dommages inflig$es de %u%%. Attaques %u.", Rule::Weapon,
         40, 60},
        {"Bouclier du roi", 3, 2, 25, 0, 12, "%u%% r$duction dommage par tour. Durabilit$ %u points.",
         Rule::Armour, 40, 60},
        {"Hache d'arme", 2, 4, 20, 0, 7, "Augmente les dommages inflig$es de %u%%. Attaques %u.",
         Rule::Weapon, 40, 60},
        {"Armure du Seigneur", 1, 2, 33, 0, 15, "%u%% r$duction dommage par tour. Durabilit$ %u points.",
         Rule::Armour, 40, 60},
        {"Pleureuse", 1, 8, 50, 0, 2, "%u%% de bonus de dommage par tour. %u tours.", Rule::BattleBoost, 40,
         60},
        {"Rem*de", 3, 1, 5, 0, 0, "Soins %u points.", Rule::Heal, 90, 30},
        {"Potion de soin", 3, 8, 7, 1, 3, "Soigne %u points plus %u point par tour. %u tours.", Rule::Potion,
         90, 30},
        {"Rajeunissement", 2, 1, 0, 0, 0, "Soigne tous les points de vie perdus", Rule::Restore, 90, 30},
        {"Rem*de h$ro{que", 1, 1, 5, 0, 0, "Augmente votre sant$ et la sant$ maximum de %u.", Rule::HeroHeal,
         70, 0},
        {"Fl*che de feu", 3, 8, 3, 0, 3, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 60},
        {"Fosse", 3, 1, 0, 0, 0, "Enl*ve un marqueur # l'adversaire.", Rule::Shatter, 60, 0},
        {"Raid", 2, 8, 3, 0, 5, "Endommage les d$fenses ennemies de %u points par tour. %u tours.",
         Rule::Sapper, 40, 60},
        {"Arc pr$cis", 1, 8, 5, 0, 3, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 60},
        {"Soif de sang", 2, 16, 0, 0, 0, "Carte Combo, gu$rit la moiti$ de la sant$ manquante.",
         Rule::ComboHeal, 95, 45},
        {"Furie", 1, 8, 50, 30, 2, "+%u%% de dommage mais vous recevez +%u%% de dommage par tour. %u tours.",
         Rule::Fury, 40, 75},
    },
    {
        // Sorcerer: 54 cards in a fresh pile.
        {"Aura de vie", 3, 8, 2, 0, 10, "R$g$n$re la sant$ de %u points par tour. %u tours.", Rule::TickHeal,
         40, 70},
        {"Essence d'air", 3, 8, 25, 0, 4, "%u%% dommage r$duction par tour. %u tours.", Rule::Ward, 40, 70},
        {"Visage de mort", 3, 8, 25, 0, 4, "%u%% de bonus de dommage par tour. %u tours.", Rule::BattleBoost,
         40, 70},
        {"Essence d'eau", 2, 8, 33, 0, 4, "%u%% dommage r$duction par tour. %u tours.", Rule::Ward, 40, 70},
        {"Lune noire", 3, 8, 25, 0, 4, "%u%% de bonus de dommage par tour. %u tours.", Rule::BattleBoost, 40,
         70},
        {"Essence de feu", 3, 8, 25, 0, 4, "Refl*te %u%% des dommages re@us. %u tours.", Rule::Reflect, 40,
         70},
        {"Eclat du soleil", 1, 8, 50, 0, 4, "%u%% de bonus de dommage par tour. %u tours.", Rule::BattleBoost,
         40, 70},
        {"Essence de terre", 1, 8, 50, 0, 4, "%u%% dommage r$duction par tour. %u tours.", Rule::Ward, 40,
         70},
        {"Jet de froid", 3, 1, 4, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"Electrocution", 3, 1, 5, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"S$isme", 3, 1, 5, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"Tornade", 2, 1, 5, 0, 0, "Cause %u de dommage # l'adversaire et un de ses marqueurs.",
         Rule::ShatterStrike, 80, 0},
        {"Mur de flammes", 1, 1, 8, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"M$t$ore", 1, 1, 0, 0, 0, "D$truit tous les marqueurs de l'ennemi.", Rule::Wipe, 90, 50},
        {"Temp<te de sable", 3, 8, 1, 0, 5, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40,
         70},
        {"Blizzard", 3, 8, 1, 0, 6, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 70},
        {"Dagues", 3, 8, 3, 0, 2, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 70},
        {"Oeil du faucon", 2, 8, 2, 0, 3, "R$duit l'attaque de l'ennemi de %u par tour. %u tours.",
         Rule::Blunt, 40, 70},
        {"Feu ardent", 2, 8, 2, 0, 4, "Cause %u de dommage # l'ennemi par tour. %u tours.", Rule::TickAttack,
         40, 70},
        {"Nature enrag$e", 1, 8, 4, 0, 3, "Cause %u de dommage # l'ennemi par tour. %u tours.",
         Rule::TickAttack, 40, 70},
        {"Sang du coeur", 3, 1, 4, 0, 0, "Soins %u points.", Rule::Heal, 85, 45},
        {"Sort de soin", 2, 1, 7, 0, 0, "Soins %u points.", Rule::Heal, 85, 45},
        {"B$n$diction", 1, 1, 15, 0, 0, "Soins %u points.", Rule::Heal, 85, 45},
        {"Mana Explosion", 1, 16, 0, 0, 0, "Carte Combo, gu$rit la moiti$ de la sant$ manquante.",
         Rule::ComboHeal, 85, 45},
        {"Energie", 1, 16, 0, 0, 0, "Carte combo, vous reprenez une carte avec effets doubl$s.", Rule::Combo,
         75, 0},
    },
    {
        // Necromancer: 56 cards in a fresh pile.
        {"Chant du sang", 3, 1, 4, 2, 0, "Cause %u de dommage, vous perdez %u de souffrance.",
         Rule::BloodPrice, 20, 80},
        {"Crocs", 3, 1, 6, 3, 0, "Cause %u de dommage, vous perdez %u de souffrance.", Rule::BloodPrice, 20,
         80},
        {"Atrophie", 3, 1, 2, 0, 0, "Cause^^ %u dommages # l'ennemi.", Rule::Strike, 80, 0},
        {"Sacrifice", 3, 1, 5, 3, 0, "Cause %u de dommage, vous perdez %u de souffrance.", Rule::BloodPrice,
         20, 80},
        {"Mal$diction", 3, 1, 3, 0, 0, "Draine %u points de sant$ # l'ennemi.", Rule::Drain, 85, 0},
        {"Nuage de poison", 3, 1, 4, 1, 0, "Cause %u de dommage, vous perdez %u de souffrance.",
         Rule::BloodPrice, 80, 0},
        {"Drain de sang", 2, 1, 5, 1, 0, "Cause %u de dommage, vous perdez %u de souffrance.",
         Rule::BloodPrice, 80, 0},
        {"Croc de vampire", 2, 1, 6, 0, 0, "Draine %u points de sant$ # l'ennemi.", Rule::Drain, 85, 0},
        {"Ame d$chue", 1, 1, 15, 5, 0, "Cause %u de dommage, vous perdez %u de souffrance.", Rule::BloodPrice,
         80, 0},
        {"Oeil noir", 1, 1, 12, 0, 0, "Draine %u points de sant$ # l'ennemi.", Rule::Drain, 80, 0},
        {"Mur d'os", 3, 2, 0, 0, 6, "Mur d$fensif en os. Sant$ %u.", Rule::BoneWall, 40, 75},
        {"Golem", 3, 2, 1, 0, 6, "L'invoqu$ cause %u de dommage # l'adversaire # chaque tour.\rSant$ %u.",
         Rule::Minion, 40, 75},
        {"Muraille d'os", 3, 2, 0, 0, 8, "Mur d$fensif en os. Sant$ %u.", Rule::BoneWall, 40, 75},
        {"Goule", 3, 2, 2, 0, 4, "L'invoqu$ cause %u de dommage # l'adversaire # chaque tour.\rSant$ %u.",
         Rule::Minion, 40, 75},
        {"Cimeti*re", 2, 8, 1, 0, 5, "R$g$n$re %u de sant$ par tour. %u tours.", Rule::TickHeal, 40, 75},
        {"Squelette", 1, 2, 3, 0, 4, "L'invoqu$ cause %u de dommage # l'adversaire # chaque tour.\rSant$ %u.",
         Rule::Minion, 40, 75},
        {"Vampire", 1, 8, 3, 0, 3, "L'invoqu$ draine %u de sant$ # chaque tour. %u tours.", Rule::TickDrain,
         40, 75},
        {"Pluie acide", 3, 8, 1, 0, 3, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 75},
        {"Parasite", 3, 8, 1, 0, 3, "Draine %u de sant$ par tour. %u tours.", Rule::TickDrain, 40, 75},
        {"Jet de mort", 3, 8, 2, 0, 2, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 75},
        {"Vampire", 2, 8, 1, 0, 4, "Draine %u de sant$ par tour. %u tours.", Rule::TickDrain, 40, 75},
        {"Sceau impie", 1, 8, 1, 0, 3, "Draine %u de sant$ par tour. %u tours.", Rule::TickDrain, 40, 75},
        {"Air infect$", 1, 8, 10, 0, 2, "Cause %u de dommage^ par tour. Tour %u.", Rule::TickAttack, 40, 75},
        {"Coeur meurtri", 2, 16, 0, 0, 0, "Carte Combo, gu$rit la moiti$ de la sant$ manquante.",
         Rule::ComboHeal, 90, 55},
        {"D$mon", 1, 16, 0, 0, 0, "Carte combo, vous reprenez une carte avec effets doubl$s.", Rule::Combo,
         75, 0},
    },
};

// Which condition picks the first of two scores.
enum class Condition { ActorLowHealth, EnemyMarkersFull, ActorMarkersFull };

// Rules that heal the actor when played, and BloodPrice, which costs the actor health, mostly look
// at the actor's health; Wipe looks at the opponent's markers. The rest ask whether the actor's
// own marker slots are full, which for a marker card picks the lower score: Armour is worth 40
// with full slots and 60 otherwise.
Condition ConditionOf(Rule rule) {
  switch (rule) {
    case Rule::Heal:
    case Rule::Restore:
    case Rule::Potion:
    case Rule::ComboHeal:
    case Rule::BloodPrice:
      return Condition::ActorLowHealth;
    case Rule::Wipe:
      return Condition::EnemyMarkersFull;
    default:
      return Condition::ActorMarkersFull;
  }
}

}  // namespace

// The names and descriptions are pointers to the table's literals, so the cards own no text and
// Init can run again without freeing any. A null owner is accepted here, but BuildDeck needs a
// game with a random generator.
void SCards::Init(SGame* owner) {
  game = owner;
  gameData = owner != nullptr ? owner->gameData : nullptr;
  for (int32_t deck = 0; deck < kDeckCount; ++deck) {
    for (int32_t i = 0; i < kDeckSize; ++i) {
      const CardRow& row = kDecks[deck][i];
      SCard& card = GetCard(deck, i);
      card.deckKind = deck;
      card.index = i;
      card.copies = row.copies;
      card.name = row.name;
      card.description = row.text;
      card.x = row.x;
      card.y = row.y;
      card.z = row.z;
      card.kind = row.kind;
      card.pictureId = uint16_t(kFirstPicture[deck] + i);
      card.rule = row.rule;
      card.score = row.score;
      // A 0 in the row means one score for both outcomes, so it is copied over here and Evaluate
      // needs no special case: 80 and 0 become 80 and 80.
      card.otherScore = row.otherScore != 0 ? row.otherScore : row.score;
    }
  }
}

// The pile first holds each card's index once per copy, in deck order: the warrior's starts 0, 0,
// 0, 1, 1, 1. Swapping then changes the order but not the make-up of the pile.
void SCards::BuildDeck(int32_t deckKind, std::vector<int32_t>& pile) {
  pile.clear();
  for (int32_t i = 0; i < kDeckSize; ++i) pile.insert(pile.end(), size_t(GetCard(deckKind, i).copies), i);
  Random& random = *game->random;
  const int32_t size = int32_t(pile.size());
  // Each pass draws two numbers from the game's generator even when they are equal and nothing is
  // swapped, so the number of passes also affects what later users of that generator get.
  for (int n = 0; n < 100; ++n) {
    const int32_t i = random.Next(size);
    const int32_t j = random.Next(size);
    if (i != j) std::swap(pile[size_t(i)], pile[size_t(j)]);
  }
}

// The division cuts toward zero, and a result of 0 is pushed to one point in the direction of p,
// so a percentage always has an effect. 10 at 25 percent gives 2, 3 at 20 percent gives 1, and 3
// at -30 percent gives -1. A value of 0 also gives 1 or -1.
int32_t SCards::Percent(int32_t value, int32_t p) {
  const int32_t amount = value * p / 100;
  if (amount != 0) return amount;
  return p < 0 ? -1 : 1;
}

// The marker pays one point of its number for each point it takes off. With value 10 and p 20 the
// amount is 2: a marker with 8 left drops to 6 and the value to 8. With 1 left it can take just
// that 1, so it ends at 0 and the value at 9.
void SCards::AbsorbPercent(SCardGameHost& match, int32_t p, int32_t& value, SCardSide::Marker& marker) {
  int32_t amount = Percent(value, p);
  if (marker.number > amount) {
    marker.number -= amount;
  } else {
    amount = marker.number;
    marker.number = 0;
  }
  // Percent gives at least 1 for a positive p, so without this floor a value of 0 could turn
  // negative.
  value = std::max(0, value - amount);
  match.FlagMarkerHit(marker);
}

// Unlike AbsorbPercent, this leaves the marker's number alone. A negative p makes Percent negative
// and so raises the value.
void SCards::ReducePercent(SCardGameHost& match, int32_t p, int32_t& value, SCardSide::Marker& marker) {
  value = std::max(0, value - Percent(value, p));
  match.FlagMarkerHit(marker);
}

// Each call costs one use, whatever the size of the gain. An attack of 4 at 20 percent rises to 5
// through Percent's minimum, and a marker with 5 uses is left with 4.
void SCards::BoostPercentUse(int32_t p, int32_t& value, SCardSide::Marker& marker) {
  value += Percent(value, p);
  marker.number -= 1;
}

void SCards::BoostPercent(int32_t p, int32_t& value) {
  value += Percent(value, p);
}

// The flag playerActs names the card's own side in each phase: the one playing it, or the owner of
// its marker. The value matters in the outgoing and incoming phases, where a null marker leaves it
// unchanged, and the multiplier matters in the play phase. The result is a score for kEvaluate and
// 0 for the others.
int32_t SCards::Resolve(SCardGameHost& match, const SCard& card, bool playerActs, int32_t phase,
                        int32_t& value, SCardSide::Marker* marker, int32_t multiplier) {
  switch (phase) {
    case kPlay:
      return Play(match, card, playerActs, multiplier);
    case kTick:
      Tick(match, card, playerActs);
      return 0;
    case kOutgoing:
      if (marker == nullptr) return 0;
      // Three rules change an outgoing attack, and of these Weapon alone spends its marker. At x
      // 50, an attack of 4 becomes 6. Fury has a second half in Incoming, where its y raises the
      // damage its owner takes.
      if (card.rule == Rule::Weapon) BoostPercentUse(card.x, value, *marker);
      if (card.rule == Rule::BattleBoost || card.rule == Rule::Fury) BoostPercent(card.x, value);
      return 0;
    case kIncoming:
      if (marker != nullptr) Incoming(match, card, playerActs, value, *marker);
      return 0;
    case kEvaluate:
      return Evaluate(match, card, playerActs);
    default:
      return 0;
  }
}

// The sides are told apart by a bool, so the opponent is the negated actor. The multiplier m
// scales a card's numbers as it is played, and PlaceMarker receives it for the rules that lay a
// marker.
int32_t SCards::Play(SCardGameHost& match, const SCard& card, bool actor, int32_t m) {
  const bool enemy = !actor;
  const int32_t n = card.x * m;
  SCardSide& side = match.CardSide(actor);
  switch (card.rule) {
    case Rule::Strike:
      match.Attack(actor, n);
      break;
    // Half goes out as an attack and half as a direct wound, so x 4 gives 2 and 2. Multiplying
    // before halving keeps a doubled odd number whole: x 5 with m 2 gives 5 and 5, where halving
    // first would give 4 and 4.
    case Rule::SplitStrike: {
      const int32_t half = card.x * m / 2;
      match.Attack(actor, half);
      match.Wound(enemy, half, true);
      break;
    }
    // The card's text says that it ignores defences, so it calls Wound where Strike calls Attack.
    case Rule::Pierce:
      match.Wound(enemy, n, true);
      break;
    // The marker goes before the attack is made, so a defence removed here is no longer in its
    // way. A multiplier above 1 takes one more marker rather than scaling the count.
    case Rule::ShatterStrike:
    case Rule::Shatter:
      match.RemoveRandomMarker(enemy);
      if (m > 1) match.RemoveRandomMarker(enemy);
      if (card.rule == Rule::ShatterStrike) match.Attack(actor, n);
      break;
    case Rule::Wipe:
      match.RemoveAllMarkers(enemy);
      break;
    case Rule::Heal:
      match.Heal(actor, n);
      break;
    // The maximum goes up first so that the healed points have room under it.
    case Rule::HeroHeal:
      match.RaiseMaxHealth(actor, n);
      match.Heal(actor, n);
      break;
    case Rule::Restore:
      // Every lost point, as the card says.
      match.Heal(actor, side.maximumHealth - side.health);
      break;
    // The multiplier is set to 2 whatever m is, so a combo played on a combo does not build up to
    // 4.
    case Rule::Combo:
      match.comboFlag = true;
      match.comboMultiplier = 2;
      break;
    // Hands on the multiplier it was played with instead of doubling it. The missing health is
    // halved before it is multiplied: 17 of 30 leaves 13 missing, half is 6, and m 2 heals 12.
    case Rule::ComboHeal:
      match.comboFlag = true;
      match.comboMultiplier = m;
      match.Heal(actor, (side.maximumHealth - side.health) / 2 * m);
      break;
    // The multiplier scales the price as well as the damage: x 4 and y 2 with m 2 attack for 8 and
    // cost the actor 4.
    case Rule::BloodPrice:
      match.Attack(actor, n);
      match.Wound(actor, card.y * m, true);
      break;
    // The heal is the card's full number and is not measured against what the wound took.
    case Rule::Drain:
      match.Wound(enemy, n, true);
      match.Heal(actor, n);
      break;
    // The attack happens now, and the marker brings the later wounds through Tick: x 1 and y 3
    // mean 1 at once and 3 on each tick.
    case Rule::Bleed:
      match.Attack(actor, n);
      match.PlaceMarker(actor, card, m);
      break;
    case Rule::Potion:
      match.Heal(actor, n);
      match.PlaceMarker(actor, card, m);
      break;
    default:
      // Every other rule only lays its marker.
      match.PlaceMarker(actor, card, m);
      break;
  }
  return 0;
}

// Does the repeating work of a marker for its owner. The numbers come straight from the card
// without a multiplier, and the marker's remaining turns are not counted down here. Rules that act
// just on passing attacks, such as Armour or Weapon, do nothing.
void SCards::Tick(SCardGameHost& match, const SCard& card, bool owner) {
  const bool enemy = !owner;
  switch (card.rule) {
    case Rule::Bleed:
      match.Wound(enemy, card.y, false);
      break;
    // The potion's x was healed when it was played, so the tick uses y.
    case Rule::Potion:
      match.Heal(owner, card.y);
      break;
    // These go through Attack as a played Strike does, while Bleed and TickDrain wound directly.
    case Rule::TickAttack:
    case Rule::Minion:
      match.Attack(owner, card.x);
      break;
    case Rule::TickHeal:
      match.Heal(owner, card.x);
      break;
    case Rule::TickDrain:
      match.Wound(enemy, card.x, false);
      match.Heal(owner, card.x);
      break;
    case Rule::Sapper:
      // What passes the guards is lost.
      match.AbsorbByGuards(enemy, card.x);
      break;
    default:
      break;
  }
}

// Lets one marker of the attacked side change the attack. The value is altered in place, so a
// later call with another marker starts from the changed number.
void SCards::Incoming(SCardGameHost& match, const SCard& card, bool owner, int32_t& value,
                      SCardSide::Marker& marker) {
  switch (card.rule) {
    case Rule::Armour:
      AbsorbPercent(match, card.x, value, marker);
      break;
    // Takes the whole attack until the wall's number runs out: an attack of 8 on a wall with 6
    // left destroys its number and lets 2 through.
    case Rule::BoneWall:
      AbsorbPercent(match, 100, value, marker);
      break;
    case Rule::Ward:
      ReducePercent(match, card.x, value, marker);
      break;
    // Divides directly, without the minimum of one point that Percent gives: at 50 percent an
    // attack of 7 becomes 4, and an attack of 1 stays 1.
    case Rule::Block:
      value -= value * card.x / 100;
      break;
    // Takes off a fixed number of points, not a percentage, and the floor keeps an attack smaller
    // than x from going negative.
    case Rule::Blunt:
      value = std::max(0, value - card.x);
      match.FlagMarkerHit(marker);
      break;
    // The minus sign turns the reduction into extra damage for the owner: with y 30 an attack of
    // 10 becomes 13.
    case Rule::Fury:
      ReducePercent(match, -card.y, value, marker);
      break;
    // The attack thrown back may itself meet a Reflect marker, so the counter is set before Attack
    // is called; otherwise two such markers could answer each other without end. It is not cleared
    // here, so no further reflection happens until it is 0 again. The incoming value stays as it
    // was: at 25 percent an attack of 10 returns 2 and still counts as 10.
    case Rule::Reflect:
      if (reflectionCounter == 0) {
        reflectionCounter = 1;
        match.Attack(owner, std::max(1, value * card.x / 100));
      }
      break;
    default:
      break;
  }
}

// Weighs a card without playing it, by asking the match one question. A Heal card with scores 90
// and 30 is worth 90 when the actor's health is low and 30 otherwise; a Wipe card with 90 and 50
// gets its 90 when the opponent's markers are full.
int32_t SCards::Evaluate(SCardGameHost& match, const SCard& card, bool actor) {
  bool holds = false;
  switch (ConditionOf(card.rule)) {
    case Condition::ActorLowHealth:
      holds = match.IsLowHealth(actor);
      break;
    case Condition::EnemyMarkersFull:
      holds = match.AreMarkersFull(!actor);
      break;
    case Condition::ActorMarkersFull:
      holds = match.AreMarkersFull(actor);
      break;
  }
  return holds ? card.score : card.otherScore;
}
