/*
 * Checks where the hand pictures land in the view: Place turns the inputs into draw records and
 * returns how many it filled. The main hand is anchored at the lower right corner and a lone off
 * hand at the lower left, while a two-handed off hand is placed from the main hand's position and
 * so depends on it. Several tests change one input and call Place again, so later expectations
 * build on settings made earlier in the same test.
 */
#include "Display/View/ViewHands.h"

#include <gtest/gtest.h>

namespace {

// The view spans columns 100 to 900 and rows 50 to 650; the expected positions below are measured
// from these edges.
ViewHands::Inputs View() {
  ViewHands::Inputs in;
  in.viewX = 100;
  in.viewY = 50;
  in.viewWidth = 800;
  in.viewHeight = 600;
  return in;
}

ViewHands::Picture HandPicture(int32_t w, int32_t h, bool image = true, const char* name = "") {
  ViewHands::Picture p;
  p.present = true;
  p.hasImage = image;
  p.width = w;
  p.height = h;
  p.viewWidth = w;
  p.name = name;
  return p;
}

TEST(ViewHandsTest, Tables) {
  EXPECT_EQ(ViewHands::MainHandOffset("bres_hand-sword01a").width, 4);
  EXPECT_EQ(ViewHands::MainHandOffset("bres_hand-hammer01b").width, 34);
  EXPECT_EQ(ViewHands::MainHandOffset("bres_hand-hammer01b").height, 20);
  EXPECT_EQ(ViewHands::MainHandOffset("bres_hand-fist01a").height, 3);
  // The name without its last letter matches no entry, and a null name is accepted as well; both
  // give an offset of zero.
  EXPECT_EQ(ViewHands::MainHandOffset("bres_hand-sword01").width, 0);
  EXPECT_EQ(ViewHands::MainHandOffset(nullptr).width, 0);
  EXPECT_EQ(ViewHands::OffHandOffset("bres_hand-shield02").width, 2);
  EXPECT_EQ(ViewHands::OffHandOffset("bres_hand-spell01b").width, 0);
}

TEST(ViewHandsTest, MainHandRisesFromTheCorner) {
  ViewHands::Inputs in = View();
  in.main = HandPicture(200, 300, true, "bres_hand-sword01a");
  in.mainWidthPercent = 98;  // + 4, clamped to 100
  in.mainHeightPercent = 50;
  ViewHands::Draw out[2];
  ASSERT_EQ(ViewHands::Place(in, out), 1);
  EXPECT_TRUE(out[0].main);
  EXPECT_EQ(out[0].width, 200);
  EXPECT_EQ(out[0].height, 150);
  EXPECT_EQ(out[0].x, 900 - 200);
  EXPECT_EQ(out[0].y, 650 - 150);
  EXPECT_EQ(out[0].sourceX, 0);

  in.mainFixed = true;
  ViewHands::Place(in, out);
  // A fixed main hand shows 60 percent of its width, 200 * 60 / 100 = 120, instead of the clamped
  // 100 percent.
  EXPECT_EQ(out[0].width, 120);

  // Centred with mainW 10: the left edge at the middle; with 60: half the width left of it.
  in.mainFixed = false;
  in.mainCentred = true;
  in.main.name = "";
  in.mainWidthPercent = 10;
  ViewHands::Place(in, out);
  EXPECT_EQ(out[0].x, 100 + 400);
  // Centring draws the whole width; the percentage affects the horizontal position instead.
  EXPECT_EQ(out[0].width, 200);
  in.mainWidthPercent = 60;
  ViewHands::Place(in, out);
  EXPECT_EQ(out[0].x, 100 + 400 - 100);
  // A raw picture is never centred.
  in.main.hasImage = false;
  ViewHands::Place(in, out);
  // The 60 percent is a width again, 120 of 200, measured back from the right edge to column 780.
  EXPECT_EQ(out[0].x, 900 - 120);
}

TEST(ViewHandsTest, OffHandAlone) {
  ViewHands::Inputs in = View();
  in.off = HandPicture(100, 80);
  in.offWidthPercent = 40;
  in.offHeightPercent = 50;
  in.twoHanded = true;  // ignored without a main hand
  ViewHands::Draw out[2];
  ASSERT_EQ(ViewHands::Place(in, out), 1);
  EXPECT_FALSE(out[0].main);
  EXPECT_EQ(out[0].x, 100);
  EXPECT_EQ(out[0].y, 650 - 40);
  EXPECT_EQ(out[0].width, 40);
  // The hand enters from the left edge, so its rightmost 40 of 100 columns show, starting at
  // source column 60.
  EXPECT_EQ(out[0].sourceX, 60);
  EXPECT_FALSE(out[0].mirrored);
  in.offMirrored = true;
  ViewHands::Place(in, out);
  EXPECT_TRUE(out[0].mirrored);
  // Mirroring swaps the sides, so the visible part is now taken from the start of the source.
  EXPECT_EQ(out[0].sourceX, 0);
  // Zero percent draws a part of zero size.
  in.offWidthPercent = 0;
  ViewHands::Place(in, out);
  EXPECT_EQ(out[0].width, 0);
}

TEST(ViewHandsTest, TwoHandedOffHandIsCutAtTheEdges) {
  ViewHands::Inputs in = View();
  in.main = HandPicture(200, 1000);  // taller than the view
  in.mainWidthPercent = 50;
  in.mainHeightPercent = 100;
  in.off = HandPicture(150, 400);
  in.twoHanded = true;
  in.offTargetWidth = 20;
  in.offTargetHeight = 300;
  ViewHands::Draw out[2];
  ASSERT_EQ(ViewHands::Place(in, out), 2);
  // Main: 100 x 1000 at (800, -350). Off: x2 = 900 - 100 + 20, y2 = -350 + 300 = -50: cut at the top.
  EXPECT_EQ(out[1].x, 820);
  // The cut is at screen row 0, not at the view's top row 50. The 50 hidden rows move into sourceY
  // and leave 400 - 50 = 350.
  EXPECT_EQ(out[1].y, 0);
  EXPECT_EQ(out[1].sourceY, 50);
  EXPECT_EQ(out[1].height, 350);
  // From column 820 to the view's right edge at 900.
  EXPECT_EQ(out[1].width, 80);  // and at the right edge
  // The top is now -350 + 350 = 0, exactly on the edge, so no rows are cut.
  in.offTargetHeight = 350;
  ViewHands::Place(in, out);
  EXPECT_EQ(out[1].sourceY, 0);
  EXPECT_EQ(out[1].height, 400);
  // Nothing left: nothing drawn.
  in.offTargetWidth = 200;
  EXPECT_EQ(ViewHands::Place(in, out), 1);
}

}  // namespace
