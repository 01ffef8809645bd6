/*
 * Exercises SButtonCtrl from three sides: which pointer events fire its command, what its set-up
 * calls store, and which picture, colour and caption position each state draws. Pointer events go
 * through the window, which collects the fired commands, while the button's pressed bit and the
 * game's pressedControl are checked together. The drawing cases write the state bits directly and
 * read the result from the recording driver, so the calls must be cleared before each Draw.
 */
#include "Controls/SButtonCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/ControlFixture.h"
#include "Daxo/Graphics/Image.h"
#include "Game/SMediaObject.h"

namespace OrvaneTest {
namespace {

using Commands = std::vector<int32_t>;

class SButtonCtrlTest : public ControlFixture {
 protected:
  // What the window answers for a sequence of pointer events over a button at (100, 100, 160, 44).
  struct Event {
    char kind;  // 'd' press, 'u' release, 'm' move with the button held
    int32_t x;
    int32_t y;
  };
  Commands Run(const std::vector<Event>& events) {
    // Commands pile up in the window, so each run starts from an empty list and returns only its
    // own.
    window.commands.clear();
    for (const Event& e : events) {
      if (e.kind == 'd') window.OnPointerDown(e.x, e.y);
      if (e.kind == 'u') window.OnPointerUp(e.x, e.y);
      // The last argument says that the left button is held during the move.
      if (e.kind == 'm') window.OnPointerMove(e.x, e.y, true);
    }
    return window.commands;
  }
  // The engine images the driver was asked for, in order; the tiles of one image count once.
  std::vector<const void*> Images() const {
    std::vector<const void*> images;
    for (const auto& call : driver->Calls())
      if (call.name == "GetImageTexture" && (images.empty() || images.back() != call.pointers[0]))
        images.push_back(call.pointers[0]);
    return images;
  }
};

// 120 lies inside the button on both axes (100 to 259 and 100 to 143), so it serves as x and as y.
// 400 is beyond the right edge.
constexpr int32_t kIn = 120;
constexpr int32_t kOut = 400;

TEST_F(SButtonCtrlTest, PressInsideAndFireOnTheReleaseInside) {
  const struct {
    const char* name;
    bool touch;
    bool fireOnPress;
    std::vector<Event> events;
    Commands fired;
    bool pressedAfter;
  } cases[] = {
      {"click", false, false, {{'d', kIn, kIn}, {'u', kIn, kIn}}, {5}, false},
      {"released outside", false, false, {{'d', kIn, kIn}, {'m', kOut, kIn}, {'u', kOut, kIn}}, {}, false},
      {"released elsewhere after a press outside",
       false,
       false,
       {{'d', kOut, kIn}, {'u', kIn, kIn}},
       {},
       false},
      {"held", false, false, {{'d', kIn, kIn}}, {}, true},
      {"touch fires on the press", true, false, {{'d', kIn, kIn}}, {5}, true},
      {"touch release fires nothing", true, false, {{'d', kIn, kIn}, {'u', kIn, kIn}}, {5}, false},
      {"touch press outside releases", true, false, {{'d', kIn, kIn}, {'d', kOut, kIn}}, {5}, false},
      {"fire on press, every press",
       false,
       true,
       {{'d', kIn, kIn}, {'u', kIn, kIn}, {'d', kIn, kIn}},
       {5, 5},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preference belongs to the game and not to the button, so every case sets it anew.
    game->preferences.touchActionIsEnabled = c.touch;
    SButtonCtrl button;
    button.AddToWindowAt(&window, 100, 100, 160, 44, 0);
    // The 5 is the command that the window reports and the 7 is the hotkey.
    button.SetupWithPicturePair(pictures.buttonPair[0], pictures.buttonPair[1], "Go", 5, 7);
    // Touch mode and fireOnPress both answer on the press, but they differ afterwards: touch keeps
    // the button pressed until a release or a press elsewhere, while the fireOnPress case ends on
    // a press with the button not pressed.
    button.fireOnPress = c.fireOnPress;
    EXPECT_EQ(Run(c.events), c.fired);
    EXPECT_EQ((button.state & SCtrl::kPressed) != 0, c.pressedAfter);
    EXPECT_EQ(game->pressedControl == &button, c.pressedAfter);
    // The window holds a pointer to this local button, so it has to be dropped before the button
    // goes out of scope.
    window.ClearChildren();
  }
}

TEST_F(SButtonCtrlTest, HotkeysAndSetUps) {
  SButtonCtrl button;
  button.AddToWindowAt(&window, 0, 0, 50, 20, 0);
  // The null caption is stored as an empty text and still counts as a caption. The four colours
  // are the normal top and bottom, then the pressed top and bottom; the last number is the hotkey.
  button.SetupWithPictureSet(pictures.pictureSet, nullptr, 9, 1, 2, 3, 4, 12);
  EXPECT_EQ(button.OnKeyDown(12), 9);
  EXPECT_EQ(button.OnKeyDown(7), 0);
  EXPECT_EQ(button.hasCaption, 1);
  EXPECT_EQ(button.caption, "");
  EXPECT_EQ(button.pressedBottomColour, 4u);

  button.keyed = 1;
  // A second set-up replaces the first completely: the hotkey list holds 7 and no longer 12, the
  // picture set is dropped and keyed is reset.
  button.SetupWithPicturePair(pictures.buttonPair[0], pictures.buttonPair[1], "Go", 5, 7);
  EXPECT_EQ(button.hotkeys, (std::vector<int32_t>{7}));
  EXPECT_EQ(button.pictureSet, nullptr);
  EXPECT_EQ(button.keyed, 0);
  EXPECT_EQ(button.normalTopColour, 0xffbbe1ffu);
  EXPECT_EQ(button.pressedTopColour, 0xffffffffu);

  SButtonCtrl created;
  // Create also adds the button to the window. Its last argument becomes the command, while the id
  // stays 0 and no caption is set.
  created.Create(&window, pictures.buttonPair[0], pictures.buttonPair[1], 10, 20, 30, 40, 6);
  EXPECT_EQ(created.id, 0);
  EXPECT_EQ(created.command, 6);
  EXPECT_EQ(created.hasCaption, 0);
  EXPECT_EQ(created.OnKeyDown(1), 0) << "the hotkey list {0} holds no game key";
  EXPECT_EQ(window.children.back(), &created);
}

TEST_F(SButtonCtrlTest, PressedDisabledAndHighlightedLooks) {
  SButtonCtrl button;
  button.AddToWindowAt(&window, 100, 100, 160, 44, 0);
  button.SetupWithPictureSet(pictures.pictureSet, "Buy", 5, 0xff000001u, 0xff000002u, 0xff000003u,
                             0xff000004u, 0);
  const void* normal = pictures.pictureSet[0]->image;
  const void* pressed = pictures.pictureSet[1]->image;
  const void* disabled = pictures.pictureSet[2]->image;
  const struct {
    const char* name;
    // Written straight into the button, so each look is drawn without the pointer events that
    // would normally lead to it.
    uint16_t state;
    uint8_t hasDisabled;
    const void* picture;
    uint32_t captionTop;
    int32_t shift;
  } cases[] = {
      {"normal", SCtrl::kAddedBits, 0, normal, 0xff000001u, 0},
      {"pressed", SCtrl::kAddedBits | SCtrl::kPressed, 0, pressed, 0xff000003u, 1},
      {"highlighted", SCtrl::kAddedBits | SCtrl::kHighlighted, 0, pressed, 0xff000001u, 0},
      {"disabled", SCtrl::kVisible | SCtrl::kInWindow, 0, pressed, 0xff000003u, 0},
      {"disabled picture", SCtrl::kVisible | SCtrl::kInWindow, 1, disabled, 0xff000003u, 0},
  };
  // The caption is centred both ways in the 160 x 44 button; only the pressed look moves it, by
  // one pixel right and down.
  const int32_t top = 100 + (44 - game->font->GetTextHeight()) / 2;
  const int32_t centred = 100 + (160 - game->font->GetTextWidth("Buy")) / 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    button.state = c.state;
    // A disabled button without a disabled picture falls back to the pressed one, with the pressed
    // caption colour but without the shift.
    button.hasDisabledPicture = c.hasDisabled;
    driver->ClearCalls();
    button.Draw();
    EXPECT_EQ(Images(), (std::vector<const void*>{c.picture}));
    const auto* text = driver->LastCall("DrawText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Buy");
    // The font's face keeps the colour of the last text drawn, so it can be read after Draw.
    EXPECT_EQ(game->font->GetFace().topColour, c.captionTop);
    EXPECT_EQ(text->numbers[1], top + c.shift);
    // The tolerance of one pixel covers the half pixel that the integer division above drops.
    EXPECT_NEAR(text->numbers[0], centred + c.shift, 1.0);
  }
}

TEST_F(SButtonCtrlTest, StripModeDrawsThreePieces) {
  SButtonCtrl button;
  button.AddToWindowAt(&window, 10, 10, 120, 40, 0);
  // The strips are assigned without any set-up call, so the button has no caption and draws no
  // text.
  button.normalStrip = &pictures.messageButton;
  button.pressedStrip = &pictures.messageButtonPressed;
  button.Draw();
  // Images counts neighbouring tiles of one picture once, so a repeated middle piece still gives
  // three entries.
  EXPECT_EQ(Images(), (std::vector<const void*>{pictures.messageButton.pieces[0]->image,
                                                pictures.messageButton.pieces[1]->image,
                                                pictures.messageButton.pieces[2]->image}));
  EXPECT_EQ(driver->LastCall("DrawText"), nullptr);
  button.Press();
  driver->ClearCalls();
  button.Draw();
  EXPECT_EQ(Images().front(), pictures.messageButtonPressed.pieces[0]->image);
}

}  // namespace
}  // namespace OrvaneTest
