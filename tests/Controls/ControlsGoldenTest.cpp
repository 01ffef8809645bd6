#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controls/DialogText.h"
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

}  // namespace
}  // namespace OrvaneTest
