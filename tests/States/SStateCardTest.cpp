/*
 * Plays a two-sided card match through its table and checks dealing, selection, the timed pause
 * between turns, the opponent's choice, the settling of the stake and the screen layouts. Each
 * test enters a match on the shared fixture, drives it with command numbers, Step(milliseconds) or
 * direct calls such as Attack, and then reads the table's public state. Hand clicks do nothing
 * while dealt cards are in flight, so tests that play cards settle the deal first. Where chance
 * matters, game->random is seeded just before the call under test, which makes the outcome
 * repeatable.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/NumberText.h"
#include "Core/Random.h"
#include "Core/SFont.h"
#include "Game/SGame.h"
#include "States/CardTableFixture.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

class SStateCardTest : public CardTableFixture {
 protected:
  // The message box's text, its lines joined.
  std::string MessageText() {
    // Visible lines come before pending ones, so the result is the same however much of the text
    // has been revealed. Nothing is put between the lines, so the expected strings are written as
    // one run.
    std::string text;
    for (const DialogText::Line& line : table->messageText.visibleLines) text += line.text;
    for (const DialogText::Line& line : table->messageText.pendingLines) text += line.text;
    return text;
  }
  // A fresh match, dealt, in the player's turn.
  void Dealt(uint32_t stake = 10, int32_t deckChoice = 0) {
    EnterMatch(stake, deckChoice);
    // EnterMatch leaves ten cards in flight and clicks on the hand are ignored until they have
    // landed, so a test that skipped this would see its commands do nothing.
    Settle();
  }
  // Reads the control on the screen, while Hand reads the card held by the rules side. The two can
  // differ during a flight, and only the second becomes null when a slot is empty. Neither checks
  // the slot, which must be 0 to 4.
  bool Raised(int slot) { return table->playerSide.hand[size_t(slot)].raised; }
  const SCard* Hand(bool player, int slot) { return table->CardSide(player).hand[size_t(slot)]; }
};

TEST_F(SStateCardTest, EnterChoosesDecksAndAnnouncesThem) {
  // Indexed by deckKind, so the order of the names must follow the deck numbers.
  const char* names[3] = {"guerrier", "sorcier", "n$cromancien"};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    game->random->SeedWith(seed);
    EnterMatch(10, -1);
    const int32_t mine = Player().deckKind;
    const int32_t theirs = Opponent().deckKind;
    // The message checked next has its two-deck wording only when the kinds differ, so an equal
    // pair must stop the test here.
    ASSERT_NE(mine, theirs) << seed;
    EXPECT_EQ(table->messageLine.value, std::string("Vous jouez un ") + names[mine] +
                                            " et votre adversaire joue le " + names[theirs] + ".");
  }
  // A fixed choice may meet the same deck.
  bool same = false;
  // Stops at the first seed that gives the opponent deck 2 as well. That match must stay on the
  // table, because the checks after the loop read its message, health and piles; one more round
  // would replace them.
  for (uint32_t seed = 1; seed <= 12 && !same; ++seed) {
    game->random->SeedWith(seed);
    EnterMatch(10, 2);
    ASSERT_EQ(Player().deckKind, 2);
    same = Opponent().deckKind == 2;
  }
  ASSERT_TRUE(same);
  EXPECT_EQ(table->messageLine.value, "Vous et votre adversaire jouez un n$cromancien.");
  EXPECT_EQ(table->messageLine.label, "");
  EXPECT_EQ(Player().health, 40);
  EXPECT_EQ(Opponent().maximumHealth, 40);
  std::string health = "Sant$ 40/40";
  // The table stores its digits as number glyphs, so the expected text has to go through the same
  // conversion before the two can be equal.
  NumberText::UseNumberGlyphs(health);
  EXPECT_EQ(table->playerSide.healthLine.text, health);
  EXPECT_EQ(table->turn, 1);
  // Ten cards were drawn from the fronts of the piles.
  EXPECT_EQ(Player().pile.size(), 56u - 5);
  // The pile control keeps its own count, which must agree with the cards left: 56 - 5 = 51.
  EXPECT_EQ(table->playerSide.drawPile.count, 51);
}

TEST_F(SStateCardTest, DealingAlternatesSidesAndBlocksSelectionUntilAllLanded) {
  EnterMatch(10, 0);
  ASSERT_EQ(table->flyingCards.Size(), 10);
  // All ten flights exist from the start and are spaced only by their delays. For i = 7 that means
  // a delay of 1470 ms, the opponent's side (7 % 2 is 1) and slot 3 (7 / 2).
  for (int32_t i = 0; i < 10; ++i) {
    const SFlyingCard& flying = *table->flyingCards[i];
    EXPECT_EQ(flying.delay, 210 * i);
    EXPECT_EQ(flying.playerSide, i % 2 == 0);
    EXPECT_EQ(flying.handSlot, i / 2);
    EXPECT_FALSE(flying.resolve);
  }
  // The hands are filled at once; the cards only arrive later.
  EXPECT_NE(Hand(true, 4), nullptr);
  EXPECT_EQ(table->OnCommand(108), 0);
  EXPECT_EQ(table->selectedHandCard, -1);
  // The 210 ms are split over two steps to show that flight time adds up between frames. The
  // second card has a delay of 210 ms, so only the first one has landed afterwards.
  Step(100);
  Step(110);  // the first card has flown its 210 ms
  EXPECT_EQ(table->flyingCards.Size(), 9);
  const SCardCtrl& first = table->playerSide.hand[0];
  EXPECT_EQ(first.x, table->playerSide.handPositions[0].x);
  EXPECT_EQ(first.y, table->playerSide.handPositions[0].y);
  Settle();
  EXPECT_TRUE(table->flyingCards.Empty());
  EXPECT_FALSE(table->waiting);

  // Selecting raises one card; another click moves the raise; the selected card's click plays it.
  table->OnCommand(108);
  EXPECT_EQ(table->selectedHandCard, 0);
  EXPECT_TRUE(Raised(0));
  // A raised card stands 30 pixels above its place, while handPositions keeps the place itself.
  EXPECT_EQ(table->playerSide.hand[0].y, table->playerSide.handPositions[0].y - 30);
  EXPECT_EQ(table->messageLine.label, Hand(true, 0)->name);
  // The hand's command numbers are not consecutive: 108 is slot 0, 112 is slot 2 and 113 is slot
  // 3, while 109 is no hand card at all.
  table->OnCommand(112);
  EXPECT_EQ(table->selectedHandCard, 2);
  EXPECT_FALSE(Raised(0));
  EXPECT_TRUE(Raised(2));
  EXPECT_TRUE(table->flyingCards.Empty());
  // Kept before the card is played, since the hand slot is null once the card has landed on the
  // pile.
  const SCard* played = Hand(true, 2);
  table->OnCommand(112);
  ASSERT_EQ(table->flyingCards.Size(), 1);
  EXPECT_TRUE(table->flyingCards[0]->resolve);
  // Nothing answers while it flies, not even the abandon button.
  EXPECT_EQ(table->OnCommand(133), 0);
  EXPECT_EQ(table->modalChild, nullptr);
  Step(210);
  EXPECT_EQ(table->playedPile.card, played);
  EXPECT_EQ(Hand(true, 2), nullptr);
  EXPECT_TRUE(table->waiting);
}

TEST_F(SStateCardTest, ThePauseHoldsTheTableButNotTheCommands) {
  Dealt();
  table->OnCommand(108);
  table->OnCommand(108);
  Step(210);
  ASSERT_TRUE(table->waiting);
  const SCard* played = table->playedPile.card;
  // Emptied so that the label found later can only come from command 120.
  table->messageLine.SetLabel("");
  // The pause lasts 1000 ms. Step(999) stops just short of its end, and the Step(1) further down
  // reaches it.
  Step(999);
  EXPECT_TRUE(table->waiting);
  EXPECT_EQ(table->turn, 1);
  // The played pile's text can be read in the pause.
  table->OnCommand(120);
  EXPECT_EQ(table->messageLine.label, played->name);
  Step(1);
  EXPECT_FALSE(table->waiting);
  EXPECT_EQ(table->turn, 2);
  // The opponent's card turns face up and flies.
  ASSERT_EQ(table->flyingCards.Size(), 1);
  const SFlyingCard& flying = *table->flyingCards[0];
  EXPECT_FALSE(flying.playerSide);
  EXPECT_EQ(flying.control->face, flying.card->picture.get());
  EXPECT_EQ(table->messageLine.label, flying.card->name);
  // Copied because the flying card leaves the list when it lands, so the reference must not be
  // used after Settle.
  const int32_t slot = flying.handSlot;
  Settle();
  // After the opponent's pause the player's turn comes and both hands are refilled.
  EXPECT_EQ(table->turn, 1);
  EXPECT_NE(Hand(true, 0), nullptr);
  EXPECT_NE(Hand(false, slot), nullptr);
}

TEST_F(SStateCardTest, TheOpponentPlaysItsBestWeighedCard) {
  Dealt();
  table->turn = 2;
  Opponent().hand = {&Card(0, 15), nullptr, nullptr, &Card(0, 1), nullptr};  // a heal (30) and a strike (80)
  // Called directly, without a turn change or a pause. The strike starts from 9 * 80 / 10 = 72 and
  // the heal from 9 * 30 / 10 = 27, too far apart for the random parts to reverse, so no seed is
  // needed here.
  table->ChooseOpponentCard();
  ASSERT_EQ(table->flyingCards.Size(), 1);
  EXPECT_EQ(table->flyingCards[0]->handSlot, 3);
  // Each card's weight is Next(2s/10) + 9s/10 drawn in slot order; equal weights keep the earlier slot.
  Opponent().hand = {nullptr, &Card(0, 0), &Card(0, 0), nullptr, nullptr};
  int32_t ties = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // A second generator with the same seed foretells the two draws. For a strike of 80 they are
    // Next(2 * 80 / 10) = Next(16), each added to 72, and they must be taken in slot order to
    // match.
    Random same;
    same.SeedWith(seed);
    const int32_t first = same.Next(16) + 72;
    const int32_t second = same.Next(16) + 72;
    ties += first == second;
    game->random->SeedWith(seed);
    // Removes the previous round's flight; otherwise element 0 would still be the old card and its
    // slot would be checked again.
    table->flyingCards.DeleteNamedItems();
    table->ChooseOpponentCard();
    EXPECT_EQ(table->flyingCards[0]->handSlot, second > first ? 2 : 1) << seed;
  }
  // Makes sure the rule for equal weights was really met by at least one of the forty seeds.
  EXPECT_GT(ties, 0);
}

TEST_F(SStateCardTest, ACombedOutHandPassesTheTurn) {
  Dealt();
  Player().hand = {};
  table->comboFlag = true;
  table->comboMultiplier = 2;
  // Sets up by hand the pause that follows a played card, so that Step(1000) ends it at once and
  // the table has to decide whose turn is next.
  table->waiting = true;
  table->pauseStart = game->Milliseconds();
  Step(1000);
  EXPECT_FALSE(table->comboFlag);
  EXPECT_EQ(table->turn, 2);
  EXPECT_EQ(table->flyingCards.Size(), 1);
  // The opponent's empty hand under a combo gives the turn back with a fresh deal.
  Settle();
  table->turn = 2;
  Opponent().hand = {};
  table->comboFlag = true;
  table->waiting = true;
  table->pauseStart = game->Milliseconds();
  Step(1000);
  EXPECT_FALSE(table->comboFlag);
  EXPECT_EQ(table->turn, 1);
  // The player's hand was refilled while the table settled, so only the opponent's five slots are
  // empty and five cards fly, not ten.
  EXPECT_EQ(table->flyingCards.Size(), 5);
}

TEST_F(SStateCardTest, WinsAndLossesSettleTheStakeOnce) {
  // A win adds the stake and stops at 1000000000: 999999800 + 500 would pass it. A loss stops at
  // zero, so 300 - 500 leaves 0, though the message still names the full stake. The pot in the
  // winning message is twice the stake.
  struct Row {
    uint32_t stake, gold;
    bool win;
    uint32_t goldAfter;
    const char* message;
  } rows[] = {
      {500, 1000, true, 1500, "Partie gagn$e}! Cagnotte}: 1000\t."},
      {500, 999999800u, true, 1000000000u, "Partie gagn$e}! Cagnotte}: 1000\t."},
      {500, 300, false, 0, "Vous perdez votre mise de 500\t."},
      {50, 300, false, 250, "Vous perdez votre mise de 50\t."},
  };
  for (const Row& row : rows) {
    Dealt(row.stake);
    game->player.gold = row.gold;
    game->stateGame->gameMinutes = 100;
    (row.win ? Opponent() : Player()).health = 3;
    // The first argument names the attacking side, true for the player. A hit of 5 on 3 health
    // goes past zero, which must still end the match just once.
    table->Attack(row.win, 5);
    EXPECT_TRUE(table->gameOver);
    EXPECT_EQ(game->player.gold, row.goldAfter) << row.stake;
    EXPECT_EQ(game->stateGame->gameMinutes, 160u);
    EXPECT_EQ(MessageText(), row.message);
    EXPECT_EQ(table->modalChild, &table->messageBox);
    // A second end in the same resolution changes nothing.
    (row.win ? Player() : Opponent()).health = 1;
    table->Attack(!row.win, 5);
    EXPECT_EQ(game->player.gold, row.goldAfter);
    EXPECT_EQ(game->stateGame->gameMinutes, 160u);
    EXPECT_EQ(table->OnCommand(1), 99);
  }
  // Through a recoil: the opponent falls first, so the player's fall after it is no loss.
  Dealt(20);
  game->player.gold = 100;
  Opponent().health = 4;
  Player().health = 2;
  int32_t unused = 0;
  // Card (2, 0) hurts its own player as well. Both sides reach zero in one resolution, and as the
  // opponent falls first the stake is won: 100 + 20 = 120.
  game->cards.Resolve(*table, Card(2, 0), true, SCards::kPlay, unused, nullptr, 1);
  EXPECT_EQ(Player().health, 0);
  EXPECT_EQ(game->player.gold, 120u);
}

TEST_F(SStateCardTest, AbandoningAsksFirst) {
  Dealt(40);
  game->player.gold = 100;
  table->OnCommand(133);
  EXPECT_EQ(table->modalChild, &table->messageBox);
  EXPECT_EQ(MessageText(), "Abandonner la partie}?");
  // Command 8 declines the question and 4 accepts it. Gold moves only on 4, where 100 - 40 leaves
  // 60.
  table->OnCommand(8);
  EXPECT_EQ(table->modalChild, nullptr);
  EXPECT_FALSE(table->gameOver);
  table->OnCommand(133);
  table->OnCommand(4);
  EXPECT_TRUE(table->gameOver);
  EXPECT_EQ(game->player.gold, 60u);
  EXPECT_EQ(MessageText(), "Vous perdez votre mise de 40\t.");
  EXPECT_EQ(table->OnCommand(1), 99);
}

TEST_F(SStateCardTest, MarkerTextsOnlyInThePlayersTurn) {
  Dealt();
  table->rules->GetCard(0, 0);
  // The second value is the number of turns left, which ends the text as "7 tours."
  Opponent().markers[1] = {&Card(1, 0), 7};
  table->OnCommand(126);
  EXPECT_EQ(table->messageLine.label, Card(1, 0).name);
  std::string text = "R$g$n$re la sant$ de 2 points par tour. 7 tours.";
  NumberText::UseNumberGlyphs(text);
  EXPECT_EQ(table->messageLine.value, text);
  table->messageLine.SetLabel("");
  table->OnCommand(125);  // an empty slot
  EXPECT_EQ(table->messageLine.label, "");
  table->turn = 2;
  table->OnCommand(126);
  EXPECT_EQ(table->messageLine.label, "");
  EXPECT_FATAL_AT(table->SelectHandCard(109), "States/SStateCard", 884);
}

TEST_F(SStateCardTest, LayoutsPlaceTheTableForEachScreen) {
  Dealt();
  // Top edge of the band at the bottom of the screen. The places in the player's half are measured
  // upwards from it, so they move with the font's height.
  const int32_t band = 1080 - game->font->GetLineHeight() - game->font->GetTextHeight() - 16;
  struct Row {
    // Here c is the left edge of the first hand card. Five cards 116 wide and 141 apart take 4 *
    // 141 + 116 = 680 pixels; centred, they begin at (1920 - 680) / 2 = 620 or (1728 - 680) / 2 =
    // 524.
    int32_t code, width, c;
  } rows[] = {{19, 1920, 620}, {20, 1728, 524}};
  for (const Row& row : rows) {
    Screen(row.code, row.width, 1080);
    table->Relayout();
    EXPECT_EQ(table->width, row.width);
    EXPECT_EQ(table->playedPile.x, (row.width - 116) / 2);
    EXPECT_EQ(table->playedPile.y, (band - 144) / 2);
    EXPECT_EQ(table->abandonButton.x, row.width - 126);
    EXPECT_EQ(table->abandonButton.y, band - 106);
    EXPECT_EQ(table->opponentSide.drawPile.x, row.c + 725);
    EXPECT_EQ(table->opponentSide.drawPile.y, 197);
    EXPECT_EQ(table->playerSide.drawPile.x, row.c - 161);
    EXPECT_EQ(table->playerSide.drawPile.y, band - 341);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(table->playerSide.hand[size_t(i)].x, row.c + 141 * i);
      EXPECT_EQ(table->playerSide.hand[size_t(i)].y, band - 152);
      EXPECT_EQ(table->opponentSide.hand[size_t(i)].y, 8);
    }
    EXPECT_EQ(table->portraitFrames[0].x, row.c - 275);
    EXPECT_EQ(table->opponentSide.portrait.y, 268);
    EXPECT_EQ(table->opponentSide.healthLine.y, 416);
    EXPECT_EQ(table->opponentMarkerBackgrounds[0].x, row.c - 275 + 152 - 76);
    EXPECT_EQ(table->opponentMarkerBackgrounds[0].y, 177);
    EXPECT_EQ(table->portraitFrames[1].x, row.c + 807);
    EXPECT_EQ(table->portraitFrames[1].y, band - 380);
    EXPECT_EQ(table->playerSide.healthLine.x, row.c + 807 + 9 - 80);
    EXPECT_EQ(table->playerMarkerBackgrounds[1].x, row.c + 807 - 82);
    EXPECT_EQ(table->playerMarkerBackgrounds[1].y, band - 380 - 82);
    EXPECT_EQ(table->playerSide.markers[1].x, row.c + 807 - 80);
    EXPECT_EQ(table->bottomBand.y, band);
    EXPECT_EQ(table->bottomBand.width, row.width);
    EXPECT_EQ(table->messageLine.x, (row.width - 1230) / 2);
  }
  // The other codes keep their screen sizes and arrangements.
  struct Other {
    int32_t code, width, height, opponentHandY, opponentPileX;
  } others[] = {{21, 1080, 1440, 30, 925},  {22, 1440, 1080, 8, 1105}, {24, 1080, 1920, 30, 925},
                {27, 1080, 1920, 320, 810}, {28, 1920, 1080, 8, 1350}, {29, 1080, 1920, 225, 810},
                {30, 1920, 1080, 8, 1310}};
  // Two values that differ between arrangements are enough to tell which one was applied.
  for (const Other& other : others) {
    Screen(other.code, other.width, other.height);
    table->Relayout();
    EXPECT_EQ(table->width, other.width) << other.code;
    EXPECT_EQ(table->opponentSide.hand[0].y, other.opponentHandY) << other.code;
    EXPECT_EQ(table->opponentSide.drawPile.x, other.opponentPileX) << other.code;
  }
  Screen(31, 1920, 1080);
  EXPECT_FATAL_AT(table->Layout(), "States/SStateCard", 1412);
}

TEST_F(SStateCardTest, RelayoutKeepsTheMatchAndRetargetsFlyingCards) {
  Dealt();
  table->OnCommand(111);
  table->OnCommand(113);  // selects 3, keeping the raise on it
  Opponent().markers[0] = {&Card(1, 2), 3};
  table->OnCommand(113);  // plays it
  // Half of the 210 ms flight, so the new layout arrives while the card is between its two ends.
  Step(105);              // half way
  Screen(20, 1728, 1080);
  table->Relayout();
  ASSERT_EQ(table->flyingCards.Size(), 1);
  const SFlyingCard& flying = *table->flyingCards[0];
  EXPECT_EQ(flying.toX, table->playedPile.x);
  EXPECT_EQ(flying.fromX, float(table->playerSide.handPositions[3].x));
  EXPECT_EQ(flying.fromY, float(table->playerSide.handPositions[3].y - 30));
  // The elapsed time is kept and both ends are replaced. On the 1728 screen the card goes from 524
  // + 3 * 141 = 947 to (1728 - 116) / 2 = 806, so half way it stands at 876, the fraction being
  // cut off.
  EXPECT_EQ(table->playerSide.hand[3].x, int32_t((flying.fromX + float(flying.toX)) / 2));
  EXPECT_EQ(table->opponentSide.markers[0].picture, Card(1, 2).picture.get());
  EXPECT_EQ(table->playerSide.hand[0].restingX, 524);
  EXPECT_TRUE(table->playerSide.hand[0].state & SCtrl::kVisible);
  // Only the remaining half is needed, which shows that the flight was not started again.
  Step(105);
  EXPECT_TRUE(table->flyingCards.Empty());
  EXPECT_EQ(table->playerSide.hand[3].x, table->playedPile.x);
}

}  // namespace
}  // namespace OrvaneTest
