/*
 * Drives a dialog body through queuing, paging, timed reveal and drawing, and checks the rows it
 * holds, the commands its window receives and the text calls the driver records. Text goes in
 * through AddText, which wraps it at once into pendingLines; Start and Update then move lines from
 * there into visibleLines, whose count Setup derives from the body's height. Setup therefore has
 * to run after the body has its place in a window and before the first Start. Commands gather in
 * the fixture's window over a whole test, so the expected lists grow from one step to the next.
 */
#include "Controls/DialogText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlFixture.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// "Line first" to "Line last", one per line.
std::string Numbered(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i)
    text += (i > first ? "\r" : "") + std::string("Line ") + std::to_string(i);
  return text;
}

class DialogTextTest : public ControlFixture {
 protected:
  // A body of `rows` text rows in the logging window.
  void Place(int32_t rows, int32_t width = 600) {
    // The height is an exact multiple of the font's line height, so Setup finds just `rows` rows
    // in it.
    body->AddToWindowAt(&window, 40, 30, width, rows * lineHeight, 0);
    body->Setup(0xff000001u, 0xff000002u, 0xff000003u, 0xff000004u, nullptr, false);
  }
  // Copies the text of the rows on show, free rows included as empty strings, so a comparison also
  // checks where on the page a line stands.
  Strings Visible() const {
    Strings out;
    for (const auto& line : body->visibleLines) out.push_back(line.text);
    return out;
  }
  // Copies the text of the lines that are wrapped but not yet revealed.
  Strings Pending() const {
    Strings out;
    for (const auto& line : body->pendingLines) out.push_back(line.text);
    return out;
  }
  // Moves the fake clock and lets the game read it.
  void Advance(uint32_t ms) {
    FakeClock::now += ms;
    game->TickClock();
  }

  void TearDown() override {
    body.reset();  // before the game it points to
    ControlFixture::TearDown();
  }

  std::unique_ptr<DialogText> body = std::make_unique<DialogText>();
};

// Works on pendingLines without calling Start, so wrapping is checked apart from paging.
TEST_F(DialogTextTest, TextIsWrappedOnceIntoQueuedLines) {
  Place(10);
  body->AddText("Alpha\r\rBeta", 1, false);
  EXPECT_EQ(Pending(), (Strings{"Alpha", "Beta"})) << "empty lines vanish";

  // A bulleted paragraph wraps to the width less the bullet; only its first line has the bullet.
  body->pendingLines.clear();
  // Leaves room for the widest word plus two pixels once the bullet's width is taken off, which
  // forces a break after each word.
  body->width = body->bulletWidth + game->font->GetTextWidth("three") + 2;
  body->AddText("one two three", 2, true);
  EXPECT_EQ(Pending(), (Strings{"one", "two", "three"}));
  EXPECT_EQ(body->pendingLines[0].bullet, 1);
  EXPECT_EQ(body->pendingLines[1].bullet, 0);
  EXPECT_EQ(body->pendingLines[2].colourIndex, 2);

  // Empty text queues nothing, while blank lines are queued as a single space. HasText ignores
  // those, so it turns true with the "x" and not before.
  body->pendingLines.clear();
  body->AddText("", 1, false);
  body->AddBlankLines(2);
  EXPECT_EQ(Pending(), (Strings{" ", " "}));
  EXPECT_FALSE(body->HasText());
  body->AddText("x", 1, false);
  EXPECT_TRUE(body->HasText());
}

TEST_F(DialogTextTest, SetupSizesTheRowsAndMeasuresTheBullet) {
  Place(4);
  EXPECT_EQ(body->visibleLines.size(), 4u);
  EXPECT_EQ(body->lineHeight, lineHeight);
  EXPECT_EQ(body->bulletWidth, game->font->GetAdvanceWidth("- "));
  EXPECT_EQ(body->drawBackground, 0);
  // One pixel short of a seventh row: the division rounds down and gives six. Going from four rows
  // to six must also keep what the old rows showed.
  body->height = 6 * lineHeight + lineHeight - 1;
  body->visibleLines[0].text = "kept";
  body->Setup(0, 0, 0, 0, nullptr, true);
  EXPECT_EQ(body->visibleLines.size(), 6u);
  EXPECT_EQ(body->visibleLines[0].text, "kept");
  EXPECT_EQ(body->centred, 1);
}

// A message box body: reveal-all, no reserved rows, a page of ten rows and twelve lines.
TEST_F(DialogTextTest, RevealAllPagesWithoutADotsRow) {
  Place(10);
  body->revealAll = 1;
  body->AddText(Numbered(1, 12).c_str(), 1, false);
  body->Start();
  EXPECT_EQ(Visible(), (Strings{"Line 1", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6", "Line 7",
                                "Line 8", "Line 9", "Line 10"}));
  EXPECT_EQ(body->revealState, DialogText::kPageFull);
  EXPECT_EQ(window.commands, (std::vector<int32_t>{0x7000}));

  body->Start();
  EXPECT_EQ(Visible(), (Strings{"Line 3", "Line 4", "Line 5", "Line 6", "Line 7", "Line 8", "Line 9",
                                "Line 10", "Line 11", "Line 12"}));
  EXPECT_EQ(body->revealState, DialogText::kIdle);
  EXPECT_EQ(window.commands, (std::vector<int32_t>{0x7000, 0x7001}));
}

TEST_F(DialogTextTest, AReservedRowTakesTheDotsWhileMoreTextWaits) {
  Place(5);
  // Five rows less one reserved leave four for text, so nine lines need three pages: 1 to 4, 5 to
  // 8, then 9.
  body->reservedRows = 1;
  body->revealAll = 1;
  body->AddText(Numbered(1, 9).c_str(), 1, false);
  body->Start();
  EXPECT_EQ(Visible(), (Strings{"Line 1", "Line 2", "Line 3", "Line 4", "..."}));
  EXPECT_EQ(body->visibleLines[4].colourIndex, 0);
  body->Start();
  EXPECT_EQ(Visible(), (Strings{"Line 5", "Line 6", "Line 7", "Line 8", "..."}));
  body->Start();
  EXPECT_EQ(body->revealState, DialogText::kIdle);
  EXPECT_EQ(Visible(), (Strings{"Line 7", "Line 8", "...", "Line 9", ""}));
  EXPECT_EQ(window.commands, (std::vector<int32_t>{0x7000, 0x7000, 0x7001}));

  // Only blank rows waiting: the page ends without the dots.
  body->Clear();
  body->reservedRows = 1;
  body->AddText(Numbered(1, 4).c_str(), 1, false);
  body->AddBlankLines(1);
  body->Start();
  EXPECT_EQ(Visible(), (Strings{"Line 1", "Line 2", "Line 3", "Line 4", ""}));
  EXPECT_EQ(body->revealState, DialogText::kPageFull);
}

// After the first two lines, a further line is due per 100 ms of game time. Start and the first
// Update each show one without the clock moving in between.
TEST_F(DialogTextTest, LinesAppearOnTheGameClock) {
  Place(10);
  body->AddText(Numbered(1, 6).c_str(), 1, false);
  game->ResetClock();
  Advance(5);
  auto shown = [&] {
    int n = 0;
    for (const auto& line : body->visibleLines) n += line.text.empty() ? 0 : 1;
    return n;
  };
  body->Start();
  EXPECT_EQ(shown(), 1) << "the first line at once";
  body->Update();
  EXPECT_EQ(shown(), 2) << "the second with the first update";
  // 99 ms is one short of the step, so nothing may appear; the next single millisecond completes
  // it.
  Advance(99);
  body->Update();
  EXPECT_EQ(shown(), 2);
  Advance(1);
  body->Update();
  EXPECT_EQ(shown(), 3);
  // 250 ms holds two whole steps of 100, so one Update takes the count from three to five.
  Advance(250);  // a slow frame catches up
  body->Update();
  EXPECT_EQ(shown(), 5);
  EXPECT_TRUE(window.commands.empty());
  Advance(100);
  body->Update();
  EXPECT_EQ(shown(), 6);
  EXPECT_EQ(body->revealState, DialogText::kIdle);
  EXPECT_EQ(window.commands, (std::vector<int32_t>{0x7001}));
  // The finishing command is sent once; later updates of an idle body must not repeat it.
  Advance(1000);
  body->Update();
  EXPECT_EQ(window.commands.size(), 1u);
}

TEST_F(DialogTextTest, RevealingWithoutAFreeRowIsFatal) {
  // The three ways to have no row for text: a height below one line, all rows reserved, and more
  // rows reserved than exist.
  const struct {
    int32_t height;
    int32_t reserved;
  } cases[] = {{lineHeight - 1, 0}, {2 * lineHeight, 2}, {2 * lineHeight, 3}};
  for (const auto& c : cases) {
    DialogText text;
    text.AddToWindowAt(&window, 0, 0, 400, c.height, 0);
    text.Setup(0, 0, 0, 0, nullptr, false);
    text.reservedRows = c.reserved;
    text.AddText("words", 1, false);
    EXPECT_FATAL_AT(text.Start(), "Controls/DialogText", 307);
  }
  // Setup measures text, and this body was not added to a window, so the failure is expected from
  // the font code and not from the body.
  DialogText unattached;
  EXPECT_FATAL_AT(unattached.Setup(0, 0, 0, 0, nullptr, false), "Core/SFont", 531);
}

TEST_F(DialogTextTest, DrawPutsBulletsAndCentresRowByRow) {
  Place(4, 300);
  body->revealAll = 1;
  body->AddText("Bulleted", 2, true);
  body->AddText("Plain", 1, false);
  body->Start();
  driver->ClearCalls();
  body->Draw();
  const int32_t w = body->bulletWidth;
  std::vector<std::vector<double>> at;
  for (const auto& call : driver->Calls())
    if (call.name == "DrawText") at.push_back({call.numbers[0], call.numbers[1], call.numbers[2]});
  EXPECT_EQ(DrawnTexts(), (Strings{"- ", "Bulleted", "Plain"}));
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at[0][0], 40);
  EXPECT_EQ(at[1][0], 40 + w);
  // A line without a bullet is indented by the bullet's width too, so its text lines up with that
  // of a bulleted line.
  EXPECT_EQ(at[2][0], 40 + w);
  EXPECT_EQ(at[2][1], 30 + lineHeight);

  // Centring drops the bullet and its indent: the line is centred over the full 300 pixels from x
  // = 40.
  body->centred = 1;
  driver->ClearCalls();
  body->Draw();
  EXPECT_EQ(DrawnTexts(), (Strings{"Bulleted", "Plain"}));
  const auto* plain = driver->LastCall("DrawText");
  EXPECT_EQ(plain->numbers[0], 40 + (300 - game->font->GetTextWidth("Plain")) / 2);
}

}  // namespace
}  // namespace OrvaneTest
