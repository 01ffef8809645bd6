/*
 * Plays cards on a real card table and checks what they do to the health and markers of both
 * sides. A card goes through Resolve, either in its play phase, where damage, heals and markers
 * land on the table, or in its evaluation, where the result is a score for the opponent. Marker
 * upkeep is driven through the table's own tick and expire calls. Several tests carry health,
 * markers or the combo flag from one step to the next, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Core/Random.h"
#include "Game/SGame.h"
#include "Objects/SCards.h"
#include "States/CardTableFixture.h"

namespace OrvaneTest {
namespace {

// Deck numbers; the size and copy tables of the first test use the same order.
constexpr int kWarrior = 0;
constexpr int kSorcerer = 1;
constexpr int kNecromancer = 2;

// The rules on a real table: both sides at 40 of 40, no markers, the player acting unless told.
class SCardsTest : public CardTableFixture {
 protected:
  void SetUp() override {
    CardTableFixture::SetUp();
    EnterMatch(10, 0);
    Settle();
    // Set after the match has been entered and settled, so that these values are the ones the
    // tests start from.
    for (SCardSide* side : {&Player(), &Opponent()}) {
      side->health = side->maximumHealth = 40;
      side->markers = {};
    }
  }

  // The play phase of a card as the table lands it.
  void Play(int deck, int index, int m = 1, bool player = true) {
    // Resolve takes a variable here; the tests read the outcome from the sides and not from it.
    int32_t unused = 0;
    // Cleared before and after the card, so that no count carries over from an earlier card or
    // into the direct table calls some tests make next.
    game->cards.reflectionCounter = 0;
    game->cards.Resolve(*table, Card(deck, index), player, SCards::kPlay, unused, nullptr, m);
    game->cards.reflectionCounter = 0;
  }
  // Writes the slot directly, past the rules for choosing a slot and for multiplying the number,
  // so a test can set up a partly used marker.
  void Mark(SCardSide& side, int slot, int deck, int index, int number) {
    side.markers[size_t(slot)] = {&Card(deck, index), number};
  }
  // The false stands for the opponent: the score is taken from its side, at the plain multiplier
  // of 1.
  int Evaluate(int deck, int index) {
    int32_t unused = 0;
    return game->cards.Resolve(*table, Card(deck, index), false, SCards::kEvaluate, unused, nullptr, 1);
  }
  // A slot is free when its card is null, whatever its number, so a marker worn down to 0 still
  // counts until it is expired.
  int MarkerCount(const SCardSide& side) {
    int n = 0;
    for (const SCardSide::Marker& marker : side.markers) n += marker.card != nullptr;
    return n;
  }
};

TEST_F(SCardsTest, FreshPilesHoldEveryCardItsCopiesShuffledByTheSeed) {
  const size_t sizes[3] = {55, 54, 56};
  // The copies of cards 0..24 in a fresh pile of the warrior, sorcerer and necromancer decks.
  const int32_t expectedCopies[3][25] = {
      {3, 3, 3, 3, 3, 2, 3, 1, 1, 2, 3, 3, 2, 1, 1, 3, 3, 2, 1, 3, 3, 2, 1, 2, 1},
      {3, 3, 3, 2, 3, 3, 1, 1, 3, 3, 3, 2, 1, 1, 3, 3, 3, 2, 2, 1, 3, 2, 1, 1, 1},
      {3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 3, 3, 3, 3, 2, 1, 1, 3, 3, 3, 2, 1, 1, 2, 1},
  };
  for (int deck = 0; deck < 3; ++deck) {
    // The stray 99 must be gone afterwards: if BuildDeck appended to the pile, the warrior deck
    // would come out at 56 cards and not 55.
    std::vector<int32_t> pile = {99};
    game->random->SeedWith(7);
    game->cards.BuildDeck(deck, pile);
    ASSERT_EQ(pile.size(), sizes[deck]) << deck;
    std::map<int32_t, int32_t> copies;
    for (int32_t index : pile) ++copies[index];
    // The expected copies of a deck add up to the size checked above, so an index past 24 in the
    // pile would leave some count here too low. A card absent from the pile reads as 0 from the
    // map.
    for (int i = 0; i < 25; ++i) {
      EXPECT_EQ(copies[i], expectedCopies[deck][i]) << deck << " " << i;
      EXPECT_EQ(Card(deck, i).copies, expectedCopies[deck][i]) << deck << " " << i;
    }
    std::vector<int32_t> again;
    // The same seed must give the same pile, so the shuffle may depend on nothing but the game's
    // random numbers.
    game->random->SeedWith(7);
    game->cards.BuildDeck(deck, again);
    EXPECT_EQ(again, pile);
    // An unshuffled pile laid down in index order would pass the checks above; this one catches
    // it.
    EXPECT_FALSE(std::is_sorted(pile.begin(), pile.end()));
  }
}

// The 75 cards as the deck tables give them: name, copies, kind, the three values, the face picture's
// record and the stored description.
TEST_F(SCardsTest, EveryCardIsAsItsDeckTableGivesIt) {
  struct Row {
    int deck, index;
    const char* name;
    int copies, kind, x, y, z;
    uint16_t pictureId;
    const char* text;
  };
  const Row rows[] = {
      {0, 0, "Entaille", 3, 1, 2, 0, 0, 3570, "Cause^^ %u dommages # l'ennemi."},
      {0, 1, "Coups", 3, 1, 3, 0, 0, 3571, "Cause^^ %u dommages # l'ennemi."},
      {0, 2, "Coup de hache", 3, 1, 4, 0, 0, 3572, "Cause %u de dommage, la moiti$ sur les d$fenses."},
      {0, 3, "Saign$e", 3, 8, 1, 3, 3, 3573,
       "Cause %u de dommage et l'ennemi perd %u points de vie par tour. %u tours."},
      {0, 4, "Assaut^", 3, 1, 2, 0, 0, 3574, "Cause %u de dommage et enl*ve un marqueur # l'adversaire."},
      {0, 5, "Double Lames", 2, 1, 8, 0, 0, 3575, "Cause %u de dommage, la moiti$ sur les d$fenses."},
      {0, 6, "Traitrise", 3, 1, 5, 0, 0, 3576, "Cause %u de dommage et ignore les d$fenses."},
      // The block shows the 50 it resolves with, not a fixed 55.
      {0, 7, "Blocage", 1, 8, 50, 0, 2, 3577, "%u%% de dommage r$sistance. Tour %u."},
      {0, 8, "Courage", 1, 1, 0, 0, 0, 3578, "Carte combo, vous reprenez une carte avec effets doubl$s."},
      {0, 9, "Blindage", 2, 2, 20, 0, 8, 3579, "%u%% r$duction dommage par tour. Durabilit$ %u points."},
      {0, 10, "Ep$e longue", 3, 4, 20, 0, 5, 3580, "Augmente les dommages inflig$es de %u%%. Attaques %u."},
      {0, 11, "Bouclier du roi", 3, 2, 25, 0, 12, 3581,
       "%u%% r$duction dommage par tour. Durabilit$ %u points."},
      {0, 12, "Hache d'arme", 2, 4, 20, 0, 7, 3582, "Augmente les dommages inflig$es de %u%%. Attaques %u."},
      {0, 13, "Armure du Seigneur", 1, 2, 33, 0, 15, 3583,
       "%u%% r$duction dommage par tour. Durabilit$ %u points."},
      {0, 14, "Pleureuse", 1, 8, 50, 0, 2, 3584, "%u%% de bonus de dommage par tour. %u tours."},
      {0, 15, "Rem*de", 3, 1, 5, 0, 0, 3585, "Soins %u points."},
      {0, 16, "Potion de soin", 3, 8, 7, 1, 3, 3586, "Soigne %u points plus %u point par tour. %u tours."},
      {0, 17, "Rajeunissement", 2, 1, 0, 0, 0, 3587, "Soigne tous les points de vie perdus"},
      {0, 18, "Rem*de h$ro{que", 1, 1, 5, 0, 0, 3588, "Augmente votre sant$ et la sant$ maximum de %u."},
      {0, 19, "Fl*che de feu", 3, 8, 3, 0, 3, 3589, "Cause %u de dommage^ par tour. Tour %u."},
      {0, 20, "Fosse", 3, 1, 0, 0, 0, 3590, "Enl*ve un marqueur # l'adversaire."},
      {0, 21, "Raid", 2, 8, 3, 0, 5, 3591,
       "Endommage les d$fenses ennemies de %u points par tour. %u tours."},
      {0, 22, "Arc pr$cis", 1, 8, 5, 0, 3, 3592, "Cause %u de dommage^ par tour. Tour %u."},
      {0, 23, "Soif de sang", 2, 16, 0, 0, 0, 3593, "Carte Combo, gu$rit la moiti$ de la sant$ manquante."},
      {0, 24, "Furie", 1, 8, 50, 30, 2, 3594,
       "+%u%% de dommage mais vous recevez +%u%% de dommage par tour. %u tours."},
      {1, 0, "Aura de vie", 3, 8, 2, 0, 10, 3600, "R$g$n$re la sant$ de %u points par tour. %u tours."},
      {1, 1, "Essence d'air", 3, 8, 25, 0, 4, 3601, "%u%% dommage r$duction par tour. %u tours."},
      {1, 2, "Visage de mort", 3, 8, 25, 0, 4, 3602, "%u%% de bonus de dommage par tour. %u tours."},
      {1, 3, "Essence d'eau", 2, 8, 33, 0, 4, 3603, "%u%% dommage r$duction par tour. %u tours."},
      {1, 4, "Lune noire", 3, 8, 25, 0, 4, 3604, "%u%% de bonus de dommage par tour. %u tours."},
      {1, 5, "Essence de feu", 3, 8, 25, 0, 4, 3605, "Refl*te %u%% des dommages re@us. %u tours."},
      {1, 6, "Eclat du soleil", 1, 8, 50, 0, 4, 3606, "%u%% de bonus de dommage par tour. %u tours."},
      {1, 7, "Essence de terre", 1, 8, 50, 0, 4, 3607, "%u%% dommage r$duction par tour. %u tours."},
      {1, 8, "Jet de froid", 3, 1, 4, 0, 0, 3608, "Cause^^ %u dommages # l'ennemi."},
      {1, 9, "Electrocution", 3, 1, 5, 0, 0, 3609, "Cause^^ %u dommages # l'ennemi."},
      {1, 10, "S$isme", 3, 1, 5, 0, 0, 3610, "Cause^^ %u dommages # l'ennemi."},
      {1, 11, "Tornade", 2, 1, 5, 0, 0, 3611, "Cause %u de dommage # l'adversaire et un de ses marqueurs."},
      {1, 12, "Mur de flammes", 1, 1, 8, 0, 0, 3612, "Cause^^ %u dommages # l'ennemi."},
      {1, 13, "M$t$ore", 1, 1, 0, 0, 0, 3613, "D$truit tous les marqueurs de l'ennemi."},
      {1, 14, "Temp<te de sable", 3, 8, 1, 0, 5, 3614, "Cause %u de dommage^ par tour. Tour %u."},
      {1, 15, "Blizzard", 3, 8, 1, 0, 6, 3615, "Cause %u de dommage^ par tour. Tour %u."},
      {1, 16, "Dagues", 3, 8, 3, 0, 2, 3616, "Cause %u de dommage^ par tour. Tour %u."},
      {1, 17, "Oeil du faucon", 2, 8, 2, 0, 3, 3617,
       "R$duit l'attaque de l'ennemi de %u par tour. %u tours."},
      {1, 18, "Feu ardent", 2, 8, 2, 0, 4, 3618, "Cause %u de dommage # l'ennemi par tour. %u tours."},
      {1, 19, "Nature enrag$e", 1, 8, 4, 0, 3, 3619, "Cause %u de dommage # l'ennemi par tour. %u tours."},
      {1, 20, "Sang du coeur", 3, 1, 4, 0, 0, 3620, "Soins %u points."},
      {1, 21, "Sort de soin", 2, 1, 7, 0, 0, 3621, "Soins %u points."},
      {1, 22, "B$n$diction", 1, 1, 15, 0, 0, 3622, "Soins %u points."},
      {1, 23, "Mana Explosion", 1, 16, 0, 0, 0, 3623, "Carte Combo, gu$rit la moiti$ de la sant$ manquante."},
      {1, 24, "Energie", 1, 16, 0, 0, 0, 3624, "Carte combo, vous reprenez une carte avec effets doubl$s."},
      {2, 0, "Chant du sang", 3, 1, 4, 2, 0, 3630, "Cause %u de dommage, vous perdez %u de souffrance."},
      {2, 1, "Crocs", 3, 1, 6, 3, 0, 3631, "Cause %u de dommage, vous perdez %u de souffrance."},
      {2, 2, "Atrophie", 3, 1, 2, 0, 0, 3632, "Cause^^ %u dommages # l'ennemi."},
      {2, 3, "Sacrifice", 3, 1, 5, 3, 0, 3633, "Cause %u de dommage, vous perdez %u de souffrance."},
      {2, 4, "Mal$diction", 3, 1, 3, 0, 0, 3634, "Draine %u points de sant$ # l'ennemi."},
      {2, 5, "Nuage de poison", 3, 1, 4, 1, 0, 3635, "Cause %u de dommage, vous perdez %u de souffrance."},
      {2, 6, "Drain de sang", 2, 1, 5, 1, 0, 3636, "Cause %u de dommage, vous perdez %u de souffrance."},
      {2, 7, "Croc de vampire", 2, 1, 6, 0, 0, 3637, "Draine %u points de sant$ # l'ennemi."},
      {2, 8, "Ame d$chue", 1, 1, 15, 5, 0, 3638, "Cause %u de dommage, vous perdez %u de souffrance."},
      {2, 9, "Oeil noir", 1, 1, 12, 0, 0, 3639, "Draine %u points de sant$ # l'ennemi."},
      {2, 10, "Mur d'os", 3, 2, 0, 0, 6, 3640, "Mur d$fensif en os. Sant$ %u."},
      {2, 11, "Golem", 3, 2, 1, 0, 6, 3641,
       "L'invoqu$ cause %u de dommage # l'adversaire # chaque tour.\rSant$ %u."},
      {2, 12, "Muraille d'os", 3, 2, 0, 0, 8, 3642, "Mur d$fensif en os. Sant$ %u."},
      {2, 13, "Goule", 3, 2, 2, 0, 4, 3643,
       "L'invoqu$ cause %u de dommage # l'adversaire # chaque tour.\rSant$ %u."},
      {2, 14, "Cimeti*re", 2, 8, 1, 0, 5, 3644, "R$g$n$re %u de sant$ par tour. %u tours."},
      {2, 15, "Squelette", 1, 2, 3, 0, 4, 3645,
       "L'invoqu$ cause %u de dommage # l'adversaire # chaque tour.\rSant$ %u."},
      {2, 16, "Vampire", 1, 8, 3, 0, 3, 3646, "L'invoqu$ draine %u de sant$ # chaque tour. %u tours."},
      {2, 17, "Pluie acide", 3, 8, 1, 0, 3, 3647, "Cause %u de dommage^ par tour. Tour %u."},
      {2, 18, "Parasite", 3, 8, 1, 0, 3, 3648, "Draine %u de sant$ par tour. %u tours."},
      {2, 19, "Jet de mort", 3, 8, 2, 0, 2, 3649, "Cause %u de dommage^ par tour. Tour %u."},
      {2, 20, "Vampire", 2, 8, 1, 0, 4, 3650, "Draine %u de sant$ par tour. %u tours."},
      {2, 21, "Sceau impie", 1, 8, 1, 0, 3, 3651, "Draine %u de sant$ par tour. %u tours."},
      {2, 22, "Air infect$", 1, 8, 10, 0, 2, 3652, "Cause %u de dommage^ par tour. Tour %u."},
      {2, 23, "Coeur meurtri", 2, 16, 0, 0, 0, 3653, "Carte Combo, gu$rit la moiti$ de la sant$ manquante."},
      {2, 24, "D$mon", 1, 16, 0, 0, 0, 3654, "Carte combo, vous reprenez une carte avec effets doubl$s."},
  };
  // Three decks of 25 cards, so a row lost from the list or added to it is noticed before the
  // comparison starts.
  ASSERT_EQ(std::size(rows), 75u);
  for (const Row& row : rows) {
    // The trace goes by deck and number because names are not unique: "Vampire" is both card 16
    // and card 20 of the necromancer deck.
    SCOPED_TRACE(testing::Message() << "deck " << row.deck << " card " << row.index);
    const SCard& card = Card(row.deck, row.index);
    // The card must also know its own place, so two entries swapped in a deck table fail here even
    // if their contents are right.
    EXPECT_EQ(card.deckKind, row.deck);
    EXPECT_EQ(card.index, row.index);
    EXPECT_STREQ(card.name, row.name);
    EXPECT_EQ(card.copies, row.copies);
    EXPECT_EQ(card.kind, row.kind);
    EXPECT_EQ(card.x, row.x);
    EXPECT_EQ(card.y, row.y);
    EXPECT_EQ(card.z, row.z);
    EXPECT_EQ(card.pictureId, row.pictureId);
    EXPECT_STREQ(card.description, row.text);
  }
}

// A value of -1 shows the card's own numbers; 0 or more replaces the last number, so the bone wall
// of 6 reads 6 at -1 and 4 at 4. Zero is a real value: fury at 0 reads "0 tours". A single
// placeholder means the damage on an instant card but the strength on the bone wall. A text
// without placeholders comes out unchanged.
TEST_F(SCardsTest, TextsFillTheirNumbersByCountAndKind) {
  // Made by hand because the decks hold no instant card with three placeholders; the expected
  // result is an empty text.
  SCard threeOnAnInstant;
  threeOnAnInstant.kind = SCard::kInstant;
  threeOnAnInstant.description = "%u %u %u";
  struct Row {
    const SCard* card;
    int32_t value;
    const char* text;
  } rows[] = {
      {&Card(kWarrior, 17), -1, "Soigne tous les points de vie perdus"},
      {&Card(kWarrior, 0), -1, "Cause^^ 2 dommages # l'ennemi."},
      {&Card(kNecromancer, 10), -1, "Mur d$fensif en os. Sant$ 6."},
      {&Card(kNecromancer, 10), 4, "Mur d$fensif en os. Sant$ 4."},
      {&Card(kNecromancer, 0), -1, "Cause 4 de dommage, vous perdez 2 de souffrance."},
      {&Card(kWarrior, 19), 1, "Cause 3 de dommage^ par tour. Tour 1."},
      {&Card(kWarrior, 9), -1, "20% r$duction dommage par tour. Durabilit$ 8 points."},
      {&Card(kWarrior, 7), -1, "50% de dommage r$sistance. Tour 2."},
      {&Card(kWarrior, 3), -1, "Cause 1 de dommage et l'ennemi perd 3 points de vie par tour. 3 tours."},
      {&Card(kWarrior, 24), 0, "+50% de dommage mais vous recevez +30% de dommage par tour. 0 tours."},
      {&threeOnAnInstant, -1, ""},
  };
  for (const Row& row : rows) {
    // Starts filled, so the row that expects an empty text proves that the old content is
    // replaced.
    std::string text = "old";
    row.card->FormatText(text, row.value);
    EXPECT_EQ(text, row.text) << row.card->description;
  }
}

TEST_F(SCardsTest, PercentsTruncateThenCountAtLeastOne) {
  SCardSide::Marker armour{&Card(kWarrior, 9), 8};
  int32_t damage = 3;
  // 20 % of 3 is 0.6, which truncates to 0 and is raised to 1: the damage falls to 2, and the
  // armour pays that 1 out of its 8.
  SCards::AbsorbPercent(*table, 20, damage, armour);
  EXPECT_EQ(damage, 2);
  EXPECT_EQ(armour.number, 7);
  // Nothing to absorb stays nothing.
  damage = 0;
  SCards::AbsorbPercent(*table, 20, damage, armour);
  EXPECT_EQ(damage, 0);
  // A guard gives at most what it has left.
  SCardSide::Marker worn{&Card(kWarrior, 9), 1};
  damage = 50;
  // 20 % of 50 would be 10, but the armour has 1 left, so 1 is taken off and it ends at 0, not
  // below.
  SCards::AbsorbPercent(*table, 20, damage, worn);
  EXPECT_EQ(damage, 49);
  EXPECT_EQ(worn.number, 0);
  damage = 1;
  // 25 % of 1 truncates to 0 and is raised to 1, so a reduction can wipe out a small hit
  // completely.
  SCards::ReducePercent(*table, 25, damage, armour);
  EXPECT_EQ(damage, 0);
  SCardSide::Marker sword{&Card(kWarrior, 10), 5};
  damage = 3;
  // The bonus follows the same rule, 0.6 becoming 1, and the weapon goes from 5 uses to 4.
  SCards::BoostPercentUse(20, damage, sword);
  EXPECT_EQ(damage, 4);
  EXPECT_EQ(sword.number, 4);
  // A negative percentage keeps its sign and is at least 1 in size: -0.9 truncates to 0 and
  // becomes -1, while 10 at -30 gives exactly -3.
  EXPECT_EQ(SCards::Percent(3, -30), -1);
  EXPECT_EQ(SCards::Percent(10, -30), -3);
}

TEST_F(SCardsTest, GuardsTakeAttacksInSlotOrder) {
  Mark(Player(), 0, kWarrior, 9, 8);  // an Armour guard
  // The false makes the opponent the attacker, so the player is hit. The armour loses what it
  // stops: 5 leaves it 3 of 8. Refilled to 8 and hit for 10, it gives out and 2 reach the health.
  table->Attack(false, 5);
  EXPECT_EQ(Player().markers[0].number, 3);
  EXPECT_EQ(Player().health, 40);
  Player().markers[0].number = 8;
  table->Attack(false, 10);
  EXPECT_EQ(Player().markers[0].number, 0);
  EXPECT_EQ(Player().health, 38);

  // The first guard gives out, the next one holds; a lasting marker between them is no guard.
  Player().markers = {};
  Mark(Player(), 0, kNecromancer, 10, 3);
  Mark(Player(), 1, kWarrior, 3, 3);
  Mark(Player(), 2, kNecromancer, 12, 6);
  // Slot 0 stops 3 of the 5 and slot 2 the other 2, going from 6 to 4. The health stays at the 38
  // left by the attack before, as it is not reset in between.
  table->Attack(false, 5);
  EXPECT_EQ(Player().markers[0].number, 0);
  EXPECT_EQ(Player().markers[1].number, 3);
  EXPECT_EQ(Player().markers[2].number, 4);
  EXPECT_EQ(Player().health, 38);
}

TEST_F(SCardsTest, EveryRuleFamilyPlays) {
  // The setup gets the acting side first and the enemy second; the three results are the healths
  // of both and the actor's maximum, which only the hero heal changes.
  struct Row {
    const char* what;
    int deck, index, m;
    std::function<void(SCardSide& me, SCardSide& enemy)> setUp;
    int myHealth, enemyHealth, myMaximum;
  };
  auto none = [](SCardSide&, SCardSide&) {};
  // Amounts scale with the multiplier: blood price deals 4 for 2 health, or 8 for 4 at m=2.
  // Percentages truncate: the ward takes 1 of 5 (25 % is 1.25), the block 2 of 5, and fury adds 2
  // to 8 (30 % is 2.4) but 1 to 2 (0.6, raised to 1). The pierce of 5 loses 1 to the armour's 20
  // %, yet the remaining 4 pass its 8 points and reach the health. Bleed shows just its first
  // wound of 1 here, since its later ones need ticks.
  const Row rows[] = {
      {"strike", kWarrior, 1, 1, none, 40, 37, 40},
      {"split strike m=1", kWarrior, 2, 1, none, 40, 36, 40},
      {"split strike m=2", kWarrior, 2, 2, none, 40, 32, 40},
      {"pierce past a guard, through its armour", kWarrior, 6, 1,
       [this](SCardSide&, SCardSide& e) { Mark(e, 0, kWarrior, 9, 8); }, 40, 36, 40},
      {"blood price", kNecromancer, 0, 1, none, 38, 36, 40},
      {"blood price m=2", kNecromancer, 0, 2, none, 36, 32, 40},
      {"drain heals the full amount", kNecromancer, 4, 1, [](SCardSide& me, SCardSide&) { me.health = 30; },
       33, 37, 40},
      {"heal", kWarrior, 15, 2, [](SCardSide& me, SCardSide&) { me.health = 20; }, 30, 40, 40},
      {"hero heal", kWarrior, 18, 1, [](SCardSide& me, SCardSide&) { me.health = 38; }, 43, 40, 45},
      {"restore heals every lost point", kWarrior, 17, 1, [](SCardSide& me, SCardSide&) { me.health = 9; },
       40, 40, 40},
      {"potion", kWarrior, 16, 1, [](SCardSide& me, SCardSide&) { me.health = 20; }, 27, 40, 40},
      {"bleed", kWarrior, 3, 1, none, 40, 39, 40},
      {"weapon boosts the outgoing damage", kWarrior, 1, 1,
       [this](SCardSide& me, SCardSide&) { Mark(me, 1, kWarrior, 10, 5); }, 40, 36, 40},
      {"battle boost", kWarrior, 1, 1, [this](SCardSide& me, SCardSide&) { Mark(me, 0, kSorcerer, 2, 4); },
       40, 36, 40},
      {"ward", kSorcerer, 9, 1, [this](SCardSide&, SCardSide& e) { Mark(e, 0, kSorcerer, 1, 4); }, 40, 36,
       40},
      {"block has no minimum", kWarrior, 0, 1,
       [this](SCardSide&, SCardSide& e) { Mark(e, 0, kWarrior, 7, 2); }, 40, 39, 40},
      {"block halves", kWarrior, 6, 1, [this](SCardSide&, SCardSide& e) { Mark(e, 0, kWarrior, 7, 2); }, 40,
       37, 40},
      {"blunt down to 0", kWarrior, 0, 1, [this](SCardSide&, SCardSide& e) { Mark(e, 0, kSorcerer, 17, 3); },
       40, 40, 40},
      {"fury adds to what it takes, 1 at least", kWarrior, 0, 1,
       [this](SCardSide&, SCardSide& e) { Mark(e, 0, kWarrior, 24, 2); }, 40, 37, 40},
      {"fury adds 30 %", kWarrior, 5, 1, [this](SCardSide&, SCardSide& e) { Mark(e, 0, kWarrior, 24, 2); },
       40, 30, 40},
      {"reflect once although both reflect", kWarrior, 1, 1,
       [this](SCardSide& me, SCardSide& e) {
         // The strike of 3 lands in full, and the enemy's marker sends 25 % of it back, 0.75
         // raised to 1, so the actor drops to 39. The actor's own marker must not answer that 1;
         // if it did, the enemy would end below 37.
         Mark(me, 0, kSorcerer, 5, 4);
         Mark(e, 0, kSorcerer, 5, 4);
       },
       39, 37, 40},
  };
  for (const Row& row : rows) {
    SCardSide& me = Player();
    SCardSide& enemy = Opponent();
    // Cards such as bleed leave a marker and the hero heal raises the maximum, so both sides are
    // restored for each row.
    for (SCardSide* side : {&me, &enemy}) {
      side->health = side->maximumHealth = 40;
      side->markers = {};
    }
    // Runs after the reset, which would otherwise undo the healths and markers it sets.
    row.setUp(me, enemy);
    Play(row.deck, row.index, row.m);
    EXPECT_EQ(me.health, row.myHealth) << row.what;
    EXPECT_EQ(enemy.health, row.enemyHealth) << row.what;
    EXPECT_EQ(me.maximumHealth, row.myMaximum) << row.what;
  }
}

TEST_F(SCardsTest, MarkersAreLaidTickAndExpire) {
  // Bleed: its marker wounds on its owner's ticks, counting down, and leaves at 0.
  Play(kWarrior, 3);
  // Playing the card wounds for 1 at once, 40 to 39, and lays the marker on the side that played
  // it, not on the wounded one.
  ASSERT_EQ(Player().markers[0].card, &Card(kWarrior, 3));
  EXPECT_EQ(Player().markers[0].number, 3);
  // Three ticks of 3 make the 9 taken off below, while the number runs from 3 to 0.
  for (int tick = 0; tick < 3; ++tick) table->TickPlayerMarkers();
  EXPECT_EQ(Opponent().health, 39 - 9);
  EXPECT_EQ(Player().markers[0].number, 0);
  // Ticking alone leaves the spent marker in its slot at 0; this separate step frees the slot.
  table->ExpirePlayerMarkers();
  EXPECT_EQ(Player().markers[0].card, nullptr);

  // Guards tick without counting down; drains heal their owner; the sapper wears the enemy's guard.
  Player().health = 30;
  Mark(Player(), 0, kNecromancer, 13, 4);  // a minion
  Mark(Player(), 1, kNecromancer, 18, 3);  // a drain
  Mark(Player(), 2, kWarrior, 21, 5);      // a sapper
  Mark(Opponent(), 0, kNecromancer, 10, 4);
  Opponent().health = 40;
  // The order of the slots shows in the result. The wall of 4 goes to 2, then 1, then 0, and no
  // damage reaches the health. If the sapper came first, its 3 would leave the wall 1 point, and 1
  // of the minion's 2 would get through.
  table->TickPlayerMarkers();
  // The bone wall takes the minion's 2 as a guard and the drain's 1 as its incoming absorption; the
  // sapper's 3 wears its last point and the rest is dropped. The drain still heals.
  EXPECT_EQ(Opponent().markers[0].number, 0);
  EXPECT_EQ(Opponent().health, 40);
  EXPECT_EQ(Player().health, 31);
  // A minion's number is its strength as a guard, so striking costs it nothing; the drain and the
  // sapper each use up one turn.
  EXPECT_EQ(Player().markers[0].number, 4);
  EXPECT_EQ(Player().markers[1].number, 2);
  EXPECT_EQ(Player().markers[2].number, 4);

  // Full slots: a new marker replaces a random one; under a multiplier it counts twice.
  Play(kWarrior, 9, 2);
  EXPECT_EQ(MarkerCount(Player()), 3);
  int replaced = 0;
  for (const SCardSide::Marker& marker : Player().markers) {
    // The slot is picked at random, so the new marker is searched for by its card. Its number is
    // the armour's 8 taken twice.
    if (marker.card != &Card(kWarrior, 9)) continue;
    ++replaced;
    EXPECT_EQ(marker.number, 16);
  }
  EXPECT_EQ(replaced, 1);
}

TEST_F(SCardsTest, ShatterAndWipeRemoveTheEnemysMarkers) {
  // The multiplier sets how many markers one shatter takes: of three, one goes at m=1 and two at
  // m=2. Warrior card 4 takes one and also deals 2, hence 38. The sorcerer's card clears all three
  // slots at m=1. Just the number left is compared, not which slots were emptied.
  struct Row {
    int deck, index, m, left, enemyHealth;
  } rows[] = {
      {kWarrior, 20, 1, 2, 40},
      {kWarrior, 20, 2, 1, 40},
      {kWarrior, 4, 1, 2, 38},
      {kSorcerer, 13, 1, 0, 40},
  };
  for (const Row& row : rows) {
    Opponent().health = 40;
    // Refilled for each row, as the row before has taken some away. These markers heal over time
    // and are no guards, so the 2 damage of card 4 arrives undiminished.
    for (int slot = 0; slot < 3; ++slot) Mark(Opponent(), slot, kSorcerer, 0, 9);
    Play(row.deck, row.index, row.m);
    EXPECT_EQ(MarkerCount(Opponent()), row.left) << row.index << " m=" << row.m;
    EXPECT_EQ(Opponent().health, row.enemyHealth) << row.index;
  }
  // Nothing to take is no fault.
  Opponent().markers = {};
  Play(kWarrior, 20, 2);
  EXPECT_EQ(MarkerCount(Opponent()), 0);
}

TEST_F(SCardsTest, CombosDoubleTheNextCardAndTheirHeals) {
  Play(kWarrior, 8);  // Courage, although of kind 1
  EXPECT_TRUE(table->comboFlag);
  EXPECT_EQ(table->comboMultiplier, 2);
  // Lowered by hand, so that the next card is doubled through its argument alone and not through
  // the standing flag as well.
  table->comboFlag = false;
  Play(kWarrior, 3, table->comboMultiplier);
  // The bleed's first wound is 1 times 2, and its marker of 3 turns is laid with 6.
  EXPECT_EQ(Opponent().health, 38);
  EXPECT_EQ(Player().markers[0].number, 6);

  // The combo heal at m = 1 gives an extra play without doubling.
  Player().health = 20;
  table->comboFlag = false;
  Play(kWarrior, 23, 1);
  EXPECT_TRUE(table->comboFlag);
  // The multiplier was still 2 from the first combo, so the card has to set it back to 1. The heal
  // is half of the 20 missing points, 20 to 30.
  EXPECT_EQ(table->comboMultiplier, 1);
  EXPECT_EQ(Player().health, 30);
  // At m = 2 its heal is doubled once more by the flag it sets, so it always fills the health.
  Player().health = 80;
  Player().maximumHealth = 100;
  table->comboFlag = false;
  // Half of the 20 missing points is 10; taken twice for m = 2 it already reaches 100, and
  // anything beyond that is cut off at the maximum.
  Play(kWarrior, 23, 2);
  EXPECT_EQ(Player().health, 100);

  // While the flag stands, heals and maximum raises count times the multiplier.
  Player().health = 10;
  Player().maximumHealth = 40;
  table->comboFlag = true;
  table->comboMultiplier = 2;
  // 5 times 2 gives 10 points, so the health goes from 10 to 20; the raise below likewise turns 40
  // into 50.
  table->Heal(true, 5);
  EXPECT_EQ(Player().health, 20);
  table->RaiseMaxHealth(true, 5);
  EXPECT_EQ(Player().maximumHealth, 50);
  table->comboFlag = false;
}

TEST_F(SCardsTest, TheOpponentWeighsByTheConditions) {
  // The health is the opponent's own. Out of 40, low health begins at 19: there a heal scores 90
  // instead of 30, and necromancer card 0, which costs 2 health, 20 instead of 80. The wipe is
  // worth 90 against a full player and 50 against an empty one. Armour falls from 60 to 40 when
  // the opponent's own slots are full. The last two rows stay at 80 even at health 5, although
  // necromancer card 5 also costs health.
  struct Row {
    int deck, index;
    int health;
    bool opponentFull, playerFull;
    int score;
  } rows[] = {
      {kWarrior, 15, 19, false, false, 90},    {kWarrior, 15, 20, false, false, 30},
      {kNecromancer, 0, 19, false, false, 20}, {kNecromancer, 0, 40, false, false, 80},
      {kSorcerer, 13, 40, false, true, 90},    {kSorcerer, 13, 40, true, false, 50},
      {kWarrior, 9, 40, true, false, 40},      {kWarrior, 9, 40, false, true, 60},
      {kWarrior, 0, 5, true, true, 80},        {kNecromancer, 5, 5, false, false, 80},
  };
  for (const Row& row : rows) {
    Opponent().health = row.health;
    for (int slot = 0; slot < 3; ++slot) {
      // Each row overwrites the six slots, so nothing carries over. A null card makes a slot empty
      // even though its number is 5.
      Opponent().markers[size_t(slot)] = {row.opponentFull ? &Card(kSorcerer, 0) : nullptr, 5};
      Player().markers[size_t(slot)] = {row.playerFull ? &Card(kSorcerer, 0) : nullptr, 5};
    }
    EXPECT_EQ(Evaluate(row.deck, row.index), row.score) << row.deck << " " << row.index;
  }
  // Both checks rest on what the last row left behind: the opponent at health 5 and the player
  // without markers.
  EXPECT_TRUE(table->IsLowHealth(false));
  EXPECT_FALSE(table->AreMarkersFull(true));
}

}  // namespace
}  // namespace OrvaneTest
