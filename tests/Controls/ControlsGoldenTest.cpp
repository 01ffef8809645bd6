#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SBorderLinesCtrl.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCheckBoxCtrl.h"
#include "Controls/SFrameCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SWindow.h"
#include "Game/GameGLFixture.h"
#include "States/SStateGame.h"
#include "support/Golden.h"

namespace OrvaneTest {
namespace {

class ControlsGoldenTest : public GameGLFixture {
 protected:
  void TearDown() override {
    box.reset();  // before the game it points to
    body.reset();
    GameGLFixture::TearDown();
  }

  // A screen of the layout at half size with a dark backdrop window over it.
  void OpenHalfScreen(int32_t layoutCode, int32_t logicalWidth) {
    OpenScreen(logicalWidth / 2, 540, logicalWidth, 1080, layoutCode);
    SStateGame& view = *game->stateGame;
    view.viewX = logicalWidth / 8;
    view.viewY = 0;
    view.viewWidth = logicalWidth * 3 / 4;
    view.viewHeight = 810;
    owner.Attach(game.get());
    owner.width = logicalWidth;
    owner.height = 1080;
    owner.backgroundRed = 28;
    owner.backgroundGreen = 36;
    owner.backgroundBlue = 52;
  }

  void ShowQuestion(int32_t layoutCode, int32_t logicalWidth) {
    OpenHalfScreen(layoutCode, logicalWidth);
    box->Attach(game.get());
    game->ShowMessageBox(
        "The chest is locked. Its lid bears the mark of the lockmakers' guild, and the hinges have rusted "
        "shut. Will you try to force it open?",
        SMessageBox::kCancel | SMessageBox::kYes | SMessageBox::kNo, body.get(), box.get());
    owner.modalChild = box.get();
    box->parent = &owner;
    const SCtrl& yes = box->buttons[2];
    owner.OnPointerDown(yes.x + 4, yes.y + 4);
    owner.Draw();
  }

  SWindow owner;
  std::unique_ptr<SMessageBox> box = std::make_unique<SMessageBox>();
  std::unique_ptr<DialogText> body = std::make_unique<DialogText>();
};

// A question with Cancel, Yes and No over the screen, the pointer held on Yes.
TEST_F(ControlsGoldenTest, MessageBoxWithThreeButtonsAt16x9) {
  ShowQuestion(19, 1920);
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "controls_message_box_19"));
}

TEST_F(ControlsGoldenTest, MessageBoxWithThreeButtonsAt16x10) {
  ShowQuestion(20, 1728);
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "controls_message_box_20"));
}

// A settings-like window: a parchment panel with two check boxes, a panel framed with the border set
// holding a table of lines, and a row of buttons in every look (a picture pair with its tooltip
// shown, a picture set held pressed, a strip as high as its pieces, a disabled picture set).
TEST_F(ControlsGoldenTest, WindowWithButtonsCheckBoxesFramesAndLines) {
  OpenScreen(720, 420, 720, 420, 19);
  game->preferences.showTooltips = true;
  owner.Attach(game.get());
  owner.width = 720;
  owner.height = 420;
  owner.backgroundRed = 28;
  owner.backgroundGreen = 36;
  owner.backgroundBlue = 52;

  SFrameCtrl panel;
  panel.AddToWindowAt(&owner, 20, 20, 330, 220, 0);
  panel.ninePatch = &game->scrollFrame;
  panel.keyed = 1;
  panel.edgeMask = 15;
  panel.fill = 1;
  panel.fillColour = 0xffeadcb8u;
  SCheckBoxCtrl sound;
  sound.AddToWindowAt(&owner, 50, 60, 280, 0, 0);
  sound.SetCaption("Sound", 1, 0xff151c34u);
  sound.checked = 1;
  SCheckBoxCtrl music;
  music.AddToWindowAt(&owner, 50, 140, 280, 0, 0);
  music.SetCaption("Music", 2, 0xff151c34u);
  music.secondStyle = 1;

  SFrameCtrl table;
  table.AddToWindowAt(&owner, 370, 20, 330, 220, 0);
  table.borderSet = &game->borderSet8;
  table.edgeMask = 15;
  table.fill = 1;
  table.fillColour = 0xff2a3550u;
  SBorderLinesCtrl lines;
  lines.AddToWindowAt(&owner, 0, 0, 0, 0, 0);
  lines.borderSet = &game->borderSet8;
  // Three columns and three rows inside the frame; the outer lines lie on the frame's own.
  const int32_t xs[4] = {370, 480, 590, 692};
  const int32_t ys[4] = {20, 90, 160, 232};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      lines.AddSegment(xs[j], ys[i], xs[j + 1], ys[i]);
      lines.AddSegment(xs[i], ys[j], xs[i], ys[j + 1]);
    }
  }
  lines.ComputeJoints();

  SButtonCtrl accept;
  accept.AddToWindowAt(&owner, 20, 270, 155, 64, 0);
  accept.SetupWithPicturePair(pictures.buttonPair[0], pictures.buttonPair[1], "Accept", 10, 7);
  accept.tooltipText = "Takes the offer";
  SButtonCtrl trade;
  trade.AddToWindowAt(&owner, 195, 270, 155, 64, 0);
  trade.SetupWithPictureSet(pictures.pictureSet, "Trade", 11, 0xffffffffu, 0xff000000u, 0xffd8f0dcu,
                            0xff000000u, 0);
  SButtonCtrl leave;
  leave.AddToWindowAt(&owner, 370, 282, 155, 40, 0);
  leave.SetupWithPictureSet(nullptr, "Leave", 12, 0xff151c34u, 0xff000000u, 0xff151c34u, 0xff000000u, 10);
  leave.pictureMode = 0;
  leave.normalStrip = &game->messageButton;
  leave.pressedStrip = &game->messageButtonPressed;
  leave.keyed = 1;
  SButtonCtrl locked;
  locked.AddToWindowAt(&owner, 545, 270, 155, 64, 0);
  locked.SetupWithPictureSet(pictures.pictureSet, "Locked", 13, 0xffffffffu, 0xff000000u, 0xffc8c8c8u,
                             0xff000000u, 0);
  locked.hasDisabledPicture = 1;
  locked.state &= ~SCtrl::kEnabled;

  EXPECT_EQ(owner.OnPointerDown(trade.x + 10, trade.y + 10), 0);
  owner.OnPointerMove(30, 330, false);
  ASSERT_EQ(owner.hoveredControl, &accept);
  owner.Draw();
  EXPECT_TRUE(MatchesGoldenFrame(Frame(), "controls_window"));
  owner.ClearChildren();
}

}  // namespace
}  // namespace OrvaneTest
