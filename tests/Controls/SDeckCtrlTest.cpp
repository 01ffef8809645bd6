/*
 * Checks how SDeckCtrl turns a card count into drawn pictures, and that a press inside its
 * rectangle returns its id.
 */
#include "Controls/SDeckCtrl.h"

#include <gtest/gtest.h>

#include "Controls/ControlsFixture.h"

namespace OrvaneTest {
namespace {

using SDeckCtrlTest = ControlsFixture;

TEST_F(SDeckCtrlTest, ThePileGrowsWithTheCardCount) {
  const struct {
    int32_t count;
    int32_t cards;
  } piles[] = {{0, 1}, {4, 1}, {5, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}, {40, 8}};
  // One card is drawn for each full five, and at least one: 4 gives 1, 14 gives 2, 40 gives 8.
  for (const auto& pile : piles) EXPECT_EQ(SDeckCtrl::PileCards(pile.count), pile.cards) << pile.count;

  SDeckCtrl deck;
  deck.AddToWindowAt(&window, 200, 100, 116, 160, 9);
  deck.emptySlot = LoosePicture(58, 80);
  deck.Draw();
  ASSERT_EQ(Quads().size(), 1u);  // no card back: the empty slot

  // Twelve cards: two, the second mirrored and 2 pixels up and left.
  deck.cardBack = LoosePicture(58, 80);
  deck.face = LoosePicture(36, 36);
  deck.count = 12;
  driver->ClearCalls();
  deck.Draw();
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].name, "DrawQuad");
  EXPECT_EQ(quads[0].x, 200);
  EXPECT_EQ(quads[1].name, "DrawQuadMirrored");
  EXPECT_EQ(quads[1].x, 198);
  EXPECT_EQ(quads[1].y, 98);
  // The 58 pixel card back is drawn at twice its size.
  EXPECT_EQ(quads[1].w, 116);

  // One card shows its face.
  deck.count = 1;
  driver->ClearCalls();
  deck.Draw();
  quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  // The face, 36 pixels doubled to 72, is centred on the card: 200 + (116 - 72) / 2 = 222.
  EXPECT_EQ(quads[1].x, 222);
  EXPECT_EQ(quads[1].h, 72);
  // The deck covers x 200 to 315, so 316 misses.
  EXPECT_EQ(deck.OnPointerDown(315, 259), 9);
  EXPECT_EQ(deck.OnPointerDown(316, 259), 0);
}

}  // namespace
}  // namespace OrvaneTest
