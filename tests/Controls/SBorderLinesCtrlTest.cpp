/*
 * Checks the joint logic and the tiled drawing of border lines and frames by comparing recorded
 * driver calls with the pieces of the fixture's border set. For lines the order is fixed: segments
 * are added, ComputeJoints fills the joint map and marks the joined segment ends, and only then
 * does Draw have the corners it needs. A joint is a mask of direction bits keyed by its point, and
 * JointPiece turns that mask into an index into the border set. Frames use no joints; their edge
 * mask alone picks the sides.
 */
#include "Controls/SBorderLinesCtrl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Controls/ControlFixture.h"
#include "Controls/SFrameCtrl.h"
#include "Daxo/Graphics/Image.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

class SBorderLinesCtrlTest : public ControlFixture {
 protected:
  // Each quad as "piece x,y wxh", pieces named by their place in the border set.
  Strings Drawn() const {
    // The order must match pictures.border.pieces, because the index of the matching image is the
    // index of the name.
    static const char* const names[13] = {"tl", "l",  "bl", "t",  "b",  "tr", "r",
                                          "br", "tt", "lt", "bt", "rt", "x"};
    Strings out;
    const void* image = nullptr;
    for (const auto& call : driver->Calls()) {
      // The image of a quad is taken from the latest GetImageTexture call before it, so the order
      // of the recorded calls matters here.
      if (call.name == "GetImageTexture") image = call.pointers[0];
      if (call.name == "FillRect") out.push_back("fill");
      if (call.name != "DrawQuad") continue;
      // A quad whose image is no border piece stays in the list as "?", so an exact comparison
      // still notices it.
      std::string name = "?";
      for (int i = 0; i < 13; ++i)
        if (pictures.border.pieces[i] == image) name = names[i];
      out.push_back(name + " " + std::to_string(int(call.numbers[0])) + "," +
                    std::to_string(int(call.numbers[1])) + " " + std::to_string(int(call.numbers[2])) + "x" +
                    std::to_string(int(call.numbers[3])));
    }
    return out;
  }
  // How many joints draw each piece.
  std::map<std::string, int> JointCounts(const SBorderLinesCtrl& lines) const {
    static const char* const names[13] = {"tl", "l",  "bl", "t",  "b",  "tr", "r",
                                          "br", "tt", "lt", "bt", "rt", "x"};
    std::map<std::string, int> counts;
    for (const auto& [point, bits] : lines.joints) {
      // A negative piece means that nothing is drawn at the point, as where a line runs straight
      // on; such joints are left out of the counts.
      const int piece = SBorderLinesCtrl::JointPiece(bits);
      if (piece >= 0) ++counts[names[piece]];
    }
    return counts;
  }
};

TEST_F(SBorderLinesCtrlTest, AnLDrawsOneCornerAndNoEdgeUnderIt) {
  SBorderLinesCtrl lines;
  lines.AddToWindowAt(&window, 0, 0, 0, 0, 0);
  lines.borderSet = &pictures.border;
  lines.AddSegment(10, 20, 50, 20);
  lines.AddSegment(50, 20, 50, 60);
  // The two segments share (50, 20), reached from the left and left downwards, which gives the top
  // right corner piece.
  lines.ComputeJoints();
  EXPECT_EQ(lines.segments[0].joinedAtEnd, 1);
  EXPECT_EQ(lines.segments[1].joinedAtStart, 1);
  lines.Draw();
  // The horizontal tiles stop at the corner, the vertical starts below it and reaches past its end.
  const Strings drawn = Drawn();
  // Verticals come first, then horizontals, then joints. The vertical tiles lie at y 28, 36, 44,
  // 52 and 60, which are entries 0 to 4; the horizontal ones at x 10, 18, 26, 34 and 42 are
  // entries 5 to 9; the corner is last.
  EXPECT_EQ(drawn.front(), "l 50,28 8x8");
  EXPECT_EQ(drawn.back(), "tr 50,20 8x8");
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "tr 50,20 8x8"), 1);
  for (const std::string& quad : drawn) EXPECT_TRUE(quad != "t 50,20 8x8" && quad != "l 50,20 8x8") << quad;
  EXPECT_EQ(drawn[4], "l 50,60 8x8") << "the open end of the vertical line";
  EXPECT_EQ(drawn[5], "t 10,20 8x8");
  EXPECT_EQ(drawn[9], "t 42,20 8x8");
}

TEST_F(SBorderLinesCtrlTest, JointsOfStraightLinesAndGrids) {
  SBorderLinesCtrl straight;
  straight.AddSegment(10, 0, 10, 40);
  straight.AddSegment(10, 40, 10, 80);
  straight.ComputeJoints();
  EXPECT_EQ(straight.joints.at({10, 40}), SBorderLinesCtrl::kUp | SBorderLinesCtrl::kDown);
  EXPECT_TRUE(JointCounts(straight).empty());
  // The shared point is recorded as a joint but is no meeting, so the end is not marked as joined.
  EXPECT_EQ(straight.segments[0].joinedAtEnd, 0);

  // A table of 3 x 3 cells: four lines each way across its whole size.
  SBorderLinesCtrl grid;
  // The 24 segments meet in 16 points: 4 corners, 8 tees on the sides and 4 crosses inside.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      grid.AddSegment(j * 30, i * 30, (j + 1) * 30, i * 30);
      grid.AddSegment(i * 30, j * 30, i * 30, (j + 1) * 30);
    }
  }
  grid.ComputeJoints();
  EXPECT_EQ(
      JointCounts(grid),
      (std::map<std::string, int>{
          {"tl", 1}, {"tr", 1}, {"bl", 1}, {"br", 1}, {"tt", 2}, {"bt", 2}, {"lt", 2}, {"rt", 2}, {"x", 4}}));
  EXPECT_EQ(grid.joints.at({0, 0}), SBorderLinesCtrl::kDown | SBorderLinesCtrl::kRight);
  EXPECT_EQ(grid.joints.at({90, 30}),
            SBorderLinesCtrl::kUp | SBorderLinesCtrl::kDown | SBorderLinesCtrl::kLeft);
  for (const auto& s : grid.segments) EXPECT_TRUE(s.joinedAtStart && s.joinedAtEnd);

  // The window's clearing empties the lines for the next layout.
  grid.AddToWindowAt(&window, 0, 0, 0, 0, 0);
  window.ClearChildren();
  EXPECT_TRUE(grid.segments.empty());
  EXPECT_TRUE(grid.joints.empty());
}

TEST_F(SBorderLinesCtrlTest, MeetingsNeedAVerticalAndAHorizontalDirection) {
  for (int bits = 0; bits < 16; ++bits) {
    // Bits 1 and 2 lie on one axis, 4 and 8 on the other. The values 0 to 4, 8 and 12 hold at most
    // one axis; the remaining nine match the four corners, four tees and the cross.
    const bool meeting = bits >= 5 && bits != 8 && bits != 12;
    EXPECT_EQ(SBorderLinesCtrl::IsMeeting(uint8_t(bits)), meeting) << bits;
    EXPECT_EQ(SBorderLinesCtrl::JointPiece(uint8_t(bits)) >= 0, meeting) << bits;
  }
}

TEST_F(SBorderLinesCtrlTest, FramesDrawTheirMaskFromTheBorderSetOrTheNinePieces) {
  SFrameCtrl frame;
  frame.AddToWindowAt(&window, 100, 50, 40, 32, 0);
  frame.borderSet = &pictures.border;
  // Mask 5 picks the top and bottom. In a width of 40 the corners take 8 pixels each and three
  // tiles fill the rest; the bottom row starts at 50 + 32 - 8 = 74.
  frame.edgeMask = 5;
  frame.Draw();
  EXPECT_EQ(Drawn(),
            (Strings{"tl 100,50 8x8", "t 108,50 8x8", "t 116,50 8x8", "t 124,50 8x8", "tr 132,50 8x8",
                     "bl 100,74 8x8", "b 108,74 8x8", "b 116,74 8x8", "b 124,74 8x8", "br 132,74 8x8"}));

  // Drawn reads the calls since the last clear, so the first frame's quads would otherwise be
  // listed again.
  driver->ClearCalls();
  frame.edgeMask = 0;
  frame.fill = 1;
  frame.fillColour = 0xff203040u;
  frame.Draw();
  EXPECT_EQ(Drawn(), Strings{"fill"});
  EXPECT_EQ(driver->LastCall("FillRect")->numbers,
            (std::vector<double>{double(0xff203040u), 100, 50, 40, 32}));
  // Without fillWhole the fill stays inside the 8 pixel border: 40 - 16 = 24 wide and 32 - 16 = 16
  // high.
  frame.fillWhole = 0;
  frame.Draw();
  EXPECT_EQ(driver->LastCall("FillRect")->numbers,
            (std::vector<double>{double(0xff203040u), 108, 58, 24, 16}));

  // Without a border set the nine pieces are drawn.
  frame.borderSet = nullptr;
  frame.ninePatch = &game->scrollFrame;
  frame.fill = 0;
  frame.edgeMask = 15;
  frame.width = 64;
  frame.height = 48;
  driver->ClearCalls();
  frame.Draw();
  int quads = driver->CountCalls("DrawQuad");
  EXPECT_EQ(quads, 4 + 2 * 2 + 2 * 1) << "four corners, two tiles on the top and bottom, one at the sides";
}

}  // namespace
}  // namespace OrvaneTest
