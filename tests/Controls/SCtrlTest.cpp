/*
 * Checks what SCtrl gives every control: placement in a window, the hit test that returns the id,
 * double clicks and drags passed on as presses, and the tooltip. A small subclass counts the
 * presses that reach it, which tells a press that missed from one that never came. The tooltip
 * path runs through the window: a pointer move picks the hovered control and measures the box, and
 * the window's Draw then paints it.
 */
#include "Controls/SCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controls/ControlFixture.h"

namespace OrvaneTest {
namespace {

// A control that counts presses and takes the shared operations as its own.
class PressCounter : public SCtrl {
 public:
  PressCounter() { inputMask = kInputPointer; }
  // The count rises before the hit test, so a press that misses is counted too.
  int32_t OnPointerDown(int32_t px, int32_t py) override {
    ++presses;
    return FireOnHit(px, py);
  }
  int32_t OnPointerMove(int32_t px, int32_t py, bool leftHeld) override {
    return DragAsPress(px, py, leftHeld);
  }
  int presses = 0;
};

using SCtrlTest = ControlFixture;

TEST_F(SCtrlTest, AddToWindowPlacesOnceAndMarksTheControlShown) {
  PressCounter control;
  control.AddToWindow(&window, {10, 20}, {30, 40}, 7);
  // Adding the control again moves it and changes its id but must not list it as a second child.
  control.AddToWindow(&window, {11, 21}, {31, 41}, 8);
  EXPECT_EQ(window.children.size(), 1u);
  EXPECT_EQ(control.owner, &window);
  EXPECT_EQ(control.game, game.get());
  EXPECT_EQ(control.font, game->font.get());
  EXPECT_EQ(control.id, 8);
  EXPECT_EQ(control.x, 11);
  EXPECT_EQ(control.height, 41);
  EXPECT_EQ(control.state, SCtrl::kEnabled | SCtrl::kVisible | SCtrl::kInWindow);
}

TEST_F(SCtrlTest, SharedOperationsFireOnHitAndTreatADragAsAPress) {
  PressCounter control;
  control.AddToWindowAt(&window, 10, 10, 20, 20, 9);
  EXPECT_EQ(control.OnDoubleClick(15, 15), 9) << "a double click is a second press";
  // The control covers x 10 to 29, so 30 is the first pixel outside. The press is still passed on,
  // which brings the count to 2.
  EXPECT_EQ(control.OnDoubleClick(30, 15), 0);
  EXPECT_EQ(control.presses, 2);
  EXPECT_EQ(control.OnPointerMove(15, 15, false), 0);
  EXPECT_EQ(control.presses, 2);
  // With the button held, the move goes through OnPointerDown and returns its id, 9.
  EXPECT_EQ(control.OnPointerMove(15, 15, true), 9);
  EXPECT_EQ(control.presses, 3);
}

TEST_F(SCtrlTest, TheTooltipIsMeasuredAndDrawnWithTheFontAndTheThinBorder) {
  game->preferences.showTooltips = true;
  PressCounter control;
  control.AddToWindowAt(&window, 100, 100, 50, 50, 1);
  control.tooltipText = "Opens the door";
  window.OnPointerMove(120, 120, false);
  ASSERT_EQ(window.hoveredControl, &control);
  EXPECT_EQ(window.tooltip.width, game->font->GetAdvanceWidth("Opens the door") + 37);
  EXPECT_EQ(window.tooltip.height, lineHeight + 24);
  // The box starts 5 pixels right of the control's right edge at 150.
  EXPECT_EQ(window.tooltip.x, 155);

  driver->ClearCalls();
  // With the background switched off, the last FillRect recorded is the tooltip's.
  window.drawBackground = 0;
  window.Draw();
  const auto* fill = driver->LastCall("FillRect");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->numbers[0], double(0xdc000000u));
  // Four corners and four edges of the thin border set.
  std::vector<const void*> pieces;
  for (const auto& call : driver->Calls())
    if (call.name == "GetImageTexture") pieces.push_back(call.pointers[0]);
  for (int i = 0; i < 8; ++i)
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), pictures.border.pieces[i]), pieces.end()) << i;
  EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"Opens the door"}));
  const auto* text = driver->LastCall("DrawText");
  // The text is inset by 18 pixels from the left and 12 from the top; the 24 extra pixels of
  // height are 12 above and 12 below.
  EXPECT_EQ(text->numbers[0], window.tooltip.x + 18);
  EXPECT_EQ(text->numbers[1], window.tooltip.y + 12);
}

}  // namespace
}  // namespace OrvaneTest
