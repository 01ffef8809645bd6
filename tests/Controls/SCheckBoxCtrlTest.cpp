/*
 * Covers the check box's caption layout, its pointer handling and its choice of picture and
 * caption colour. SetCaption also stores the command and works out the height, so it comes before
 * anything that depends on either. Clicks travel through the window and only report the command;
 * the checked flag is left for the owner to change.
 */
#include "Controls/SCheckBoxCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Controls/ControlFixture.h"
#include "Daxo/Graphics/Image.h"

namespace OrvaneTest {
namespace {

using Commands = std::vector<int32_t>;
using SCheckBoxCtrlTest = ControlFixture;

TEST_F(SCheckBoxCtrlTest, TheCaptionSetsTheHeight) {
  SCheckBoxCtrl box;
  // Room for one word beside the picture and its gap: three words, three lines.
  SFont& font = *game->font;
  // The widest word plus 4 pixels holds any one of the words but no two of them side by side.
  const int32_t room =
      std::max({font.GetTextWidth("Music"), font.GetTextWidth("Sound"), font.GetTextWidth("Voice")}) + 4;
  // The width is the 32 pixel picture, the 15 pixel gap and the room for text. The height is
  // passed as 0 because SetCaption replaces it.
  box.AddToWindowAt(&window, 10, 10, 32 + 15 + room, 0, 0);
  box.SetCaption("Music Sound Voice", 3, 0xffffffffu);
  // Each line but the last takes a full line height; the last one needs only the height of the
  // text.
  EXPECT_EQ(box.height, 2 * lineHeight + game->font->GetTextHeight());
  EXPECT_EQ(box.hotkeys, (std::vector<int32_t>{0}));
  EXPECT_EQ(box.pressedCaptionColour, 0xff1affffu);
  // A null caption becomes an empty text that still takes the height of one line.
  box.SetCaption(nullptr, 3, 0xffffffffu);
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.height, game->font->GetTextHeight());
}

TEST_F(SCheckBoxCtrlTest, ClicksReturnTheCommandAndLeaveCheckedToTheOwner) {
  SCheckBoxCtrl box;
  box.AddToWindowAt(&window, 10, 10, 300, 30, 0);
  box.SetCaption("Show tooltips", 3, 0xffffffffu);
  // Two clicks give the same command twice, since the box does not toggle itself.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(window.OnPointerDown(20, 20), 0);
    EXPECT_EQ(game->pressedControl, &box);
    window.OnPointerUp(20, 20);
  }
  EXPECT_EQ(window.commands, (Commands{3, 3}));
  EXPECT_EQ(box.checked, 0);
  EXPECT_EQ(game->pressedControl, nullptr);

  // Released outside: nothing, and the press is dropped. A release over the box answers even when
  // the press went elsewhere.
  window.commands.clear();
  window.OnPointerDown(20, 20);
  window.OnPointerUp(500, 20);
  EXPECT_TRUE(window.commands.empty());
  EXPECT_EQ(game->pressedControl, nullptr);
  window.OnPointerDown(500, 20);
  window.OnPointerUp(20, 20);
  EXPECT_EQ(window.commands, Commands{3});
  window.commands.clear();

  // Touch mode and fire-on-press answer on the press; a box still pressed ignores another press.
  game->preferences.touchActionIsEnabled = true;
  window.OnPointerDown(20, 20);
  // This press finds the box still pressed and adds no command.
  window.OnPointerDown(20, 20);
  EXPECT_EQ(window.commands, Commands{3});
  window.OnPointerUp(20, 20);
  EXPECT_EQ(window.commands, Commands{3});
  game->preferences.touchActionIsEnabled = false;
  box.fireOnPress = 1;
  window.OnPointerDown(20, 20);
  window.OnPointerUp(20, 20);
  EXPECT_EQ(window.commands, (Commands{3, 3}));
  EXPECT_EQ(box.OnKeyDown(7), 0);
}

TEST_F(SCheckBoxCtrlTest, DrawsThePictureOfTheStyleAndState) {
  SCheckBoxCtrl box;
  box.AddToWindowAt(&window, 10, 10, 300, 40, 0);
  box.SetCaption("Sharper text", 3, 0xff102030u);
  // SetCaption has replaced the height of 40 given above, so it is set again to get a known
  // picture position: 10 + (40 - 32) / 2 = 14.
  box.height = 40;
  const struct {
    uint8_t second;
    uint8_t checked;
    int picture;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}};
  for (const auto& c : cases) {
    box.secondStyle = c.second;
    box.checked = c.checked;
    driver->ClearCalls();
    box.Draw();
    const auto* texture = driver->LastCall("GetImageTexture");
    ASSERT_NE(texture, nullptr);
    // The picture index is twice the second style plus the checked flag, so style 1 and checked
    // gives 3.
    EXPECT_EQ(texture->pointers[0], pictures.checkBoxes[c.picture]);
    const auto* quad = driver->LastCall("DrawQuad");
    EXPECT_EQ(quad->numbers[1], 10 + (40 - 32) / 2);
    const auto* text = driver->LastCall("DrawText");
    EXPECT_EQ(text->numbers[0], 10 + 32 + 15);
  }
  EXPECT_EQ(game->font->GetFace().topColour, 0xff102030u);
  box.Press();
  box.Draw();
  EXPECT_EQ(game->font->GetFace().topColour, 0xff1affffu);
  // The pressed bit stays set here, which shows that being disabled wins over being pressed for
  // the caption colour.
  box.state &= ~SCtrl::kEnabled;
  box.Draw();
  EXPECT_EQ(game->font->GetFace().topColour, 0xff102030u) << "a disabled box keeps its caption colour";
}

}  // namespace
}  // namespace OrvaneTest
