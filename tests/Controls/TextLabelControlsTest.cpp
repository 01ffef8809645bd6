/*
 * Exercises a label, a label-and-value row and an edit field placed on the fixture's window. Text
 * positions, outline copies, pointer answers, typing limits and the caret's blink are compared
 * with values built largely from the fixture font's own measures. Tests of drawing read back the
 * calls the driver recorded during Draw. Time moves through AdvanceClock, and the caret reacts to
 * it at the next Update.
 */
#include <gtest/gtest.h>

#include <string>

#include "Controls/ControlsFixture.h"
#include "Controls/SEditCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SLabelValueCtrl.h"

namespace OrvaneTest {
namespace {

using TextLabelControlsTest = ControlsFixture;

// SetText does the layout: textX and textY are read straight after it, so align, height and the
// insets must be set before the call, even when the text stays the same. The insets leave 200 - 2
// * 10 = 180 of height to centre in, and the two-line case adds one line height to the block.
TEST_F(TextLabelControlsTest, LabelLayoutByAlignmentAndInsets) {
  SFont& font = *game->font;
  const int32_t line = font.GetLineHeight();
  const int32_t text = font.GetTextHeight();
  SLabelCtrl label;
  label.AddToWindowAt(&window, 100, 200, 400, 200, 0);
  label.insetX = 10;
  label.insetY = 10;
  const struct {
    int32_t align;
    const char* text;
    int32_t textY;
  } cases[] = {
      {SLabelCtrl::kAlignLeft, "One line", 200},  // top-aligned text takes no top inset
      {SLabelCtrl::kAlignMiddle, "One line", 200 + 10 + (180 - text) / 2},
      {SLabelCtrl::kAlignBottom, "One line", 400 - 10 - text},
      {SLabelCtrl::kAlignMiddle | SLabelCtrl::kAlignBottom, "One\rtwo", 200 + 10 + (180 - text - line) / 2},
  };
  for (const auto& c : cases) {
    label.align = c.align;
    label.SetText(c.text);
    EXPECT_EQ(label.textX, 110) << c.align;
    EXPECT_EQ(label.textY, c.textY) << c.align;
  }
  // A block that does not fit the middle: bottom-aligned when asked, else at the top.
  label.height = text + 10;
  // The room between the insets is now text + 10 - 20, ten less than one line of text needs.
  label.align = SLabelCtrl::kAlignMiddle;
  label.SetText("One line");
  EXPECT_EQ(label.textY, 200);
  label.align = SLabelCtrl::kAlignMiddle | SLabelCtrl::kAlignBottom;
  label.SetText("One line");
  // The bottom edge at 200 + text + 10, less the inset of 10 and the text, comes to 200 again.
  EXPECT_EQ(label.textY, 200 + text + 10 - 10 - text);
  label.SetText(nullptr);
  EXPECT_EQ(label.text, "");
}

TEST_F(TextLabelControlsTest, TheOutlineFollowsTheTextForEveryAlignment) {
  const int32_t o = game->font->GetOutlineSize();
  // Each Draw gives five texts: copies shifted right, left, up and down by the outline size, then
  // the text itself. The text has to come last, or a copy would cover it, so texts[4] is the
  // reference for the other four.
  for (int32_t align : {SLabelCtrl::kAlignLeft, SLabelCtrl::kAlignCentre, 0}) {
    SLabelCtrl label;
    label.AddToWindowAt(&window, 100, 200, 400, 60, 0);
    label.insetX = 12;
    label.align = align;
    label.outline = 1;
    label.SetText("Gold");
    driver->ClearCalls();
    label.Draw();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 5u) << align;
    const double x = texts[4]->numbers[0];
    const double y = texts[4]->numbers[1];
    const double shifts[4][2] = {{double(o), 0}, {-double(o), 0}, {0, -double(o)}, {0, double(o)}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(texts[size_t(i)]->numbers[0], x + shifts[i][0]) << align << " " << i;
      EXPECT_EQ(texts[size_t(i)]->numbers[1], y + shifts[i][1]) << align << " " << i;
    }
    // Left alignment alone has an x that does not depend on the text's width: 100 + 12 = 112.
    if (align == SLabelCtrl::kAlignLeft) {
      EXPECT_EQ(x, 112);
    }
  }
}

// A clickable label answers its id, 88, on the release without touch and on the press with touch.
// The other half of the click answers 0, so one click fires once.
TEST_F(TextLabelControlsTest, OnlyAClickableLabelFires) {
  SLabelCtrl label;
  label.AddToWindowAt(&window, 0, 0, 100, 30, 88);
  for (bool touch : {false, true}) {
    game->preferences.touchActionIsEnabled = touch;
    EXPECT_EQ(label.OnPointerDown(5, 5), 0);
    EXPECT_EQ(label.OnPointerUp(5, 5), 0);
  }
  label.clickable = 1;
  game->preferences.touchActionIsEnabled = false;
  EXPECT_EQ(label.OnPointerDown(5, 5), 0);
  EXPECT_EQ(label.OnPointerUp(5, 5), 88);
  EXPECT_EQ(label.OnPointerUp(100, 5), 0);
  game->preferences.touchActionIsEnabled = true;
  EXPECT_EQ(label.OnPointerDown(5, 5), 88);
  EXPECT_EQ(label.OnPointerUp(5, 5), 0);
}

TEST_F(TextLabelControlsTest, LabelAndValueAreCentredTogether) {
  SFont& font = *game->font;
  SLabelValueCtrl row;
  row.AddToWindowAt(&window, 100, 50, 600, 40, 0);
  row.SetLabel("Score:");
  row.SetValue("42");
  row.Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  int32_t labelWidth = 0;
  int32_t valueWidth = 0;
  int32_t lines = 0;
  font.MeasureTextBlock("Score:", 600, labelWidth, lines);
  font.MeasureTextBlock("42", 600, valueWidth, lines);
  const int32_t gap = font.GetAdvanceWidth("  ");
  // With widths of 60 and 20 and a gap of 10, 510 is left over: the label starts at 100 + 255 =
  // 355 and the value at 355 + 60 + 10 = 425.
  const int32_t left = 100 + (600 - valueWidth - labelWidth - gap) / 2;
  EXPECT_EQ(texts[0]->numbers[0], left);
  EXPECT_EQ(texts[1]->numbers[0], left + labelWidth + gap);
  row.SetValue(nullptr);
  EXPECT_EQ(row.value, "");
}

TEST_F(TextLabelControlsTest, TheEditFieldStopsAtItsLengthAndWidth) {
  SEditCtrl edit;
  edit.AddToWindowAt(&window, 0, 0, 2000, 40, 0);
  edit.maxLength = 20;
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz")) edit.AppendChar(c);
  EXPECT_EQ(edit.text, "abcdefghijklmnopqrst");

  // A character that would make the text wider than the field is dropped, and so are the narrower
  // ones after it until the owner deletes: taken, they would leave a gap in the word.
  edit.text = "iiii";
  edit.maxLength = 100;
  // Room for five letters i and one unit more, so the i after the refused W would fit by itself.
  edit.width = game->font->GetAdvanceWidth("iiiii") + 1;
  edit.AppendChar('W');
  EXPECT_EQ(edit.text, "iiii");
  edit.AppendChar('i');
  EXPECT_EQ(edit.text, "iiii");
  // The owner deletes by editing the text; typing is taken again up to the width.
  edit.text.pop_back();
  edit.AppendChar('i');
  edit.AppendChar('i');
  EXPECT_EQ(edit.text, "iiiii");
  edit.AppendChar('\0');
  EXPECT_EQ(edit.text, "iiiii");
  edit.AppendChar('i');
  EXPECT_EQ(edit.text, "iiiii");
  // Characters reach the field only through its owner.
  EXPECT_EQ(edit.inputMask, SCtrl::kInputUpdate);
}

TEST_F(TextLabelControlsTest, TheCaretBlinksEvery600MsOfTheGameClock) {
  SEditCtrl edit;
  edit.AddToWindowAt(&window, 10, 20, 400, 40, 0);
  edit.maxLength = 10;
  edit.caretColour = 0xF800;
  AdvanceClock(100);
  edit.AppendChar('a');
  EXPECT_EQ(edit.caretOn, 1);
  const struct {
    uint32_t step;
    uint8_t caretOn;
  } steps[] = {{599, 1}, {1, 0}, {300, 0}, {300, 1}, {600, 0}};
  // Counted from the typed 'a', the checks fall at 599, 600, 900, 1200 and 1800 ms, and the caret
  // flips at 600, 1200 and 1800.
  for (const auto& step : steps) {
    AdvanceClock(step.step);
    edit.Update();
    EXPECT_EQ(edit.caretOn, step.caretOn) << step.step;
  }
  // Typing shows the caret again and restarts the blink, even when the character is refused for width.
  edit.width = game->font->GetAdvanceWidth("a") + 1;
  edit.AppendChar('m');
  EXPECT_EQ(edit.text, "a");
  EXPECT_EQ(edit.caretOn, 1);
  AdvanceClock(599);
  edit.Update();
  EXPECT_EQ(edit.caretOn, 1);
  // At the maximum length nothing changes.
  edit.maxLength = 1;
  // Turned off by hand, so that a character refused for length would be caught if it showed the
  // caret.
  edit.caretOn = 0;
  edit.AppendChar('b');
  EXPECT_EQ(edit.caretOn, 0);

  edit.caretOn = 1;
  driver->ClearCalls();
  edit.Draw();
  const auto* caret = driver->LastCall("FillRect");
  ASSERT_NE(caret, nullptr);
  // The 16-bit colour 0xF800 is full red, drawn as opaque 32-bit red. The caret stands right after
  // the text, three wide and as tall as the field.
  EXPECT_EQ(caret->numbers[0], double(0xFFFF0000u));
  EXPECT_EQ(caret->numbers[1], 10 + game->font->GetAdvanceWidth("a"));
  EXPECT_EQ(caret->numbers[3], 3);
  EXPECT_EQ(caret->numbers[4], 40);
}

}  // namespace
}  // namespace OrvaneTest
