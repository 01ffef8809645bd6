#include <gtest/gtest.h>

#include <string>

#include "Controls/ControlsFixture.h"
#include "Controls/SChoiceCtrl.h"
#include "Controls/SScrollTextCtrl.h"
#include "Controls/STextPanelCtrl.h"

namespace OrvaneTest {
namespace {

using TextPanelControlsTest = ControlsFixture;

int32_t LinesOf(const std::string& page) {
  return int32_t(std::count(page.begin(), page.end(), '\r'));
}

// "line 1\nline 2\n..." : n short lines.
std::string NumberedLines(int n) {
  std::string body;
  for (int i = 1; i <= n; ++i) body += "line " + std::to_string(i) + (i < n ? "\n" : "");
  return body;
}

TEST_F(TextPanelControlsTest, TheBodyIsSplitIntoPagesThatFit) {
  const int32_t line = game->font->GetLineHeight();
  STextPanelCtrl panel;
  // Room for 14 lines inside the insets, 10 below a three-line title with a gap.
  panel.AddToWindowAt(&window, 50, 60, 600, 14 * line + 2 * 5, 0);
  panel.Setup(0xFFFFFFFFu, 0xFFC0C0C0u, 0xFF101010u, true, 8, 5, 0xFF00FF00u, 0xFFFF0000u);
  panel.gapAfterTitle = 1;
  panel.SetText("first\rsecond\rthird", NumberedLines(25).c_str(), false, false);
  EXPECT_EQ(panel.bodyTop, 60 + 5 + 4 * line);
  ASSERT_EQ(panel.PageCount(), 3);
  EXPECT_EQ(LinesOf(panel.pages[0]), 10);
  EXPECT_EQ(LinesOf(panel.pages[1]), 14);
  EXPECT_EQ(panel.pages[2], "line 25\r");

  driver->ClearCalls();
  panel.Draw();
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u + 10u);
  EXPECT_EQ(texts[3]->numbers[1], 60 + 5 + 4 * line);  // the body below the title and the gap
  panel.page = 1;
  driver->ClearCalls();
  panel.Draw();
  texts = Texts();
  ASSERT_EQ(texts.size(), 14u);  // later pages have no title
  EXPECT_EQ(texts[0]->text, "line 11");
  EXPECT_EQ(texts[0]->numbers[1], 65);
  panel.page = 7;  // beyond the pages: the body stays empty
  driver->ClearCalls();
  panel.Draw();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TextPanelControlsTest, ATitleThatFillsThePanelPushesTheBodyToPageTwo) {
  const int32_t line = game->font->GetLineHeight();
  STextPanelCtrl panel;
  panel.AddToWindowAt(&window, 0, 0, 400, 3 * line, 0);
  panel.Setup(0xFFFFFFFFu, 0xFFC0C0C0u, 0xFF101010u, false, 0, 0, 0xFF00FF00u, 0xFFFF0000u);
  panel.SetText("one\rtwo\rthree", "body", false, false);
  ASSERT_EQ(panel.PageCount(), 2);
  EXPECT_EQ(panel.pages[0], "");
  EXPECT_EQ(panel.pages[1], "body\r");

  // The title colour: special before marked before plain.
  const struct {
    bool marked, special;
    uint32_t colour;
  } cases[] = {{false, false, 0xFFFFFFFFu}, {true, false, 0xFF00FF00u}, {true, true, 0xFFFF0000u}};
  for (const auto& c : cases) {
    panel.SetText("title", nullptr, c.marked, c.special);
    EXPECT_EQ(panel.PageCount(), 1);
    driver->ClearCalls();
    panel.Draw();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(game->font->GetDrawState().gradient[0], 0xFFC0C0C0u);  // the body came last
    EXPECT_EQ(Texts()[0]->numbers[2], double(c.colour >> 16 & 0xFF) / 255.0);
  }
}

TEST_F(TextPanelControlsTest, NumberedAnswersFireOnTheirKeyAndLineUp) {
  SChoiceCtrl answers[3];
  const char* texts[3] = {"Yes.", "No.",
                          "Tell me about the old mine, where the miners went missing last winter."};
  for (int i = 0; i < 3; ++i) {
    answers[i].AddToWindowAt(&window, 0, 0, 0, 0, 0);
    answers[i].SetupNumbered(texts[i], char('1' + i), 0x1000 + i, 40, 100 + 50 * i, 500, 10, 0xFFC8C8C8u,
                             0xFF161616u);
  }
  SChoiceCtrl& third = answers[2];
  EXPECT_EQ(third.OnChar('3'), 0x1002);
  EXPECT_EQ(third.OnChar('2'), 0);
  EXPECT_EQ(third.OnKeyDown(7), 0);  // no hotkey: Enter does nothing
  EXPECT_EQ(answers[0].prefixWidth, third.prefixWidth);
  // The height follows the wrapped text, whatever was given.
  const int32_t line = game->font->GetLineHeight();
  EXPECT_EQ(answers[0].height, game->font->GetTextHeight());
  EXPECT_GT(third.lines, 1);
  EXPECT_EQ(third.height, game->font->GetTextHeight() + line * (third.lines - 1));

  driver->ClearCalls();
  third.Draw();
  const auto drawn = Texts();
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0]->text, "3)");
  EXPECT_EQ(drawn[0]->numbers[0], 40 + third.keyWidth - game->font->GetTextWidth("3)"));
  EXPECT_EQ(drawn[1]->numbers[0], 40 + third.prefixWidth);
}

TEST_F(TextPanelControlsTest, BulletedLinesFireOnHotkeysAndClicks) {
  SChoiceCtrl leave;
  leave.AddToWindowAt(&window, 0, 0, 0, 0, 0);
  leave.Create("Farewell.", 0x2000, 40, 300, 400, 10, 10);
  EXPECT_EQ(leave.OnKeyDown(10), 0x2000);
  EXPECT_EQ(leave.OnKeyDown(7), 0);
  EXPECT_EQ(leave.OnChar(0), 0);  // a bulleted line has no key character
  EXPECT_EQ(leave.shadeColour, 0xFF585858u);

  // Without touch: press, then fire on a release inside.
  game->preferences.touchActionIsEnabled = false;
  EXPECT_EQ(leave.OnPointerDown(50, 305), 0);
  EXPECT_EQ(leave.state & SCtrl::kPressed, SCtrl::kPressed);
  EXPECT_EQ(game->pressedControl, &leave);
  EXPECT_EQ(leave.OnPointerUp(50, 305), 0x2000);
  EXPECT_EQ(game->pressedControl, nullptr);
  EXPECT_EQ(leave.OnPointerUp(50, 305), 0);  // not pressed any more
  // A release outside, or a press outside, lets go without firing.
  leave.OnPointerDown(50, 305);
  EXPECT_EQ(leave.OnPointerUp(5, 5), 0);
  leave.OnPointerDown(50, 305);
  EXPECT_EQ(leave.OnPointerDown(5, 5), 0);
  EXPECT_EQ(leave.state & SCtrl::kPressed, 0);
  // With touch the press fires.
  game->preferences.touchActionIsEnabled = true;
  EXPECT_EQ(leave.OnPointerDown(50, 305), 0x2000);
  EXPECT_EQ(leave.OnPointerUp(50, 305), 0);

  leave.SetText("Goodbye.");
  EXPECT_EQ(leave.text, "Goodbye.");
  EXPECT_EQ(leave.OnKeyDown(10), 0x2000);  // the hotkey stays
  leave.SetupBulleted("Menu", 5, 0xFF111111u, 0xFF222222u, 0xFF333333u);
  EXPECT_EQ(leave.OnKeyDown(10), 0);
  EXPECT_EQ(leave.prefixWidth, game->font->GetAdvanceWidth("\x94 "));
}

TEST_F(TextPanelControlsTest, ScrollingTextRunsOnTheGameClock) {
  SScrollTextCtrl scroll;
  scroll.AddToWindowAt(&window, 0, 0, 800, 300, 0);
  scroll.SetText("The first line\r\n\r\n\tThe second line\n\n\nThe third line");
  ASSERT_EQ(scroll.lines.size(), 3u);  // blank lines vanish
  EXPECT_EQ(scroll.lines[1], "The second line");
  const int32_t line = scroll.lineHeight;
  EXPECT_EQ(scroll.endPosition, 2 * line);
  EXPECT_FLOAT_EQ(scroll.speed, float(2 * line) * 1000.0f / 7000.0f);
  EXPECT_EQ(scroll.bottomColour, 0xFF95C8E5u);

  AdvanceClock(3500);
  scroll.Update();
  EXPECT_EQ(scroll.position, line);
  AdvanceClock(3499);
  scroll.Update();
  EXPECT_LT(scroll.position, 2 * line);
  AdvanceClock(5000);
  scroll.Update();
  EXPECT_EQ(scroll.position, 2 * line);  // never past the end
  EXPECT_EQ(scroll.reachedEnd, 0);
  AdvanceClock(10);
  scroll.Update();
  EXPECT_EQ(scroll.reachedEnd, 1);

  // Stopped, it stays where it is.
  scroll.SetText("a\rb");
  scroll.running = 0;
  AdvanceClock(5000);
  scroll.Update();
  EXPECT_EQ(scroll.position, 0);
}

TEST_F(TextPanelControlsTest, AOneLineScrollEndsAtOnceBelowTheControlTransparent) {
  SScrollTextCtrl scroll;
  scroll.AddToWindowAt(&window, 0, 100, 800, 300, 0);
  scroll.SetText("Only line");
  EXPECT_EQ(scroll.endPosition, 0);
  AdvanceClock(16);
  scroll.Update();
  EXPECT_EQ(scroll.reachedEnd, 1);
  scroll.Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->numbers[1], 400);  // the strip just below the bottom edge
  EXPECT_EQ(texts[0]->numbers[5], 0.0);  // alpha 0
}

TEST_F(TextPanelControlsTest, ScrolledLinesFadeInAtTheBottomAndOutAtTheTop) {
  SScrollTextCtrl scroll;
  scroll.AddToWindowAt(&window, 0, 0, 800, 100, 0);
  std::string text;
  for (int i = 0; i < 20; ++i) text += "Line " + std::to_string(i) + "\r";
  scroll.SetText(text.c_str());
  const int32_t a = scroll.lineHeight;
  scroll.position = 100 + a + a / 2;  // line 0 has left; line 1 is leaving at the top
  scroll.Draw();
  const auto texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0]->text, "Line 1");
  const int32_t b = scroll.position - a;
  EXPECT_EQ(texts[0]->numbers[1], 100 - b);
  EXPECT_NEAR(texts[0]->numbers[5], double((a + 100 - b) * 255 / a) / 255.0, 1e-6);
  // The middle lines have the base colour's own alpha.
  EXPECT_NEAR(texts[1]->numbers[5], 1.0, 1e-6);
}

}  // namespace
}  // namespace OrvaneTest
