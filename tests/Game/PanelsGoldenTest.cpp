#include <gtest/gtest.h>

#include <string>

#include "Controls/SPanels.h"
#include "Core/NumberText.h"
#include "Game/GameGLFixture.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

using PanelsGoldenTest = GameGLFixture;

// A parchment panel of nine pieces beside a panel framed and filled with the border set that shows
// number texts in both glyph sets; frames of edge pairs, a border set filled whole, and bars of three
// pieces.
TEST_F(PanelsGoldenTest, FramedPanels) {
  OpenScreen(640, 360, 640, 360, 19);
  Display& d = *game->display;
  SFont& font = *game->font;
  d.FillRect(0xff1c2433u, 0, 0, 640, 360);

  SPanels::DrawNinePatch(game->display.get(), &game->scrollFrame, true, 20, 20, 290, 160);
  font.SetColors(0xff151c34u, 0xff2e3d6eu);
  font.DrawTextInRect(20, 45, 310, 90, "Provisions", SFont::kCentred);
  font.DrawTextInRect(20, 100, 310, 145, "Rations 14", SFont::kCentred);

  SPanels::DrawBorderSet(game->display.get(), &game->borderSet8, 330, 20, 290, 160, 0x8f, 0xff2a3550u, false);
  font.SetColors(0xffdcdcdcu, 0xff000000u);
  font.DrawTextInRect(330, 35, 620, 75, "Treasury", SFont::kCentred);
  std::string weight = "12.5K (40%)";
  NumberText::UseNumberGlyphs(weight);
  font.DrawTextInRect(330, 75, 620, 115, weight.c_str(), SFont::kCentred);
  std::string gold;
  NumberText::FormatAbbreviated(1250000, gold);
  gold = "-3 +" + gold;
  NumberText::UseAltNumberGlyphs(gold);
  font.DrawTextInRect(330, 115, 620, 155, gold.c_str(), SFont::kCentred);

  SPanels::DrawFrameEdges(game->display.get(), &game->scrollFrame, true, 20, 205, 190, 70, 0x85, 0xff3a4a6cu);
  SPanels::DrawFrameEdges(game->display.get(), &game->scrollFrame, true, 225, 205, 190, 70, 0x8a,
                          0xff3a4a6cu);
  SPanels::DrawBorderSet(game->display.get(), &game->borderSet8, 430, 205, 190, 70, 0x8f, 0xff3a4a6cu, true);
  SPanels::DrawThreePatch(game->display.get(), &game->messageButton, true, 20, 300, 290, 40);
  SPanels::DrawThreePatch(game->display.get(), &game->messageButtonPressed, true, 330, 300, 290, 40);
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "panels_framed"));
}

}  // namespace
}  // namespace OrvaneTest
