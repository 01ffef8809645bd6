#include "Controls/SMessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/ControlFixture.h"
#include "Controls/DialogText.h"
#include "Game/SSoundManager.h"
#include "Main/MainWindow.h"
#include "Objects/SSound.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "States/SStateGame.h"
#include "hss/hssSpeaker.h"
#include "support/TestSounds.h"

namespace OrvaneTest {
namespace {

using Commands = std::vector<int32_t>;
constexpr int32_t kUse = kKeyUse;
constexpr int32_t kCancel = kKeyCancel;

// "Line 1" to "Line n", one per line.
std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
  return text;
}

class SMessageBoxTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    SStateGame& view = *game->stateGame;
    view.viewX = 0;
    view.viewY = 0;
    view.viewWidth = 1440;
    view.viewHeight = 810;
    box->Attach(game.get());
  }
  void TearDown() override {
    box.reset();  // before the game it points to
    body.reset();
    ControlFixture::TearDown();
  }

  // Shows a text as the game object does, with the logging window as the owner.
  void ShowMessage(const std::string& text, int32_t mask) {
    game->ShowMessageBox(text.c_str(), mask, body.get(), box.get());
    box->parent = &window;
    window.modalChild = box.get();
  }
  std::vector<int32_t> ShownFlags() const {
    std::vector<int32_t> flags;
    for (const SCtrl* child : box->children)
      flags.push_back(static_cast<const SMessageButtonCtrl*>(child)->command);
    return flags;
  }
  SMessageButtonCtrl& Button(int32_t flag) {
    for (SMessageButtonCtrl& button : box->buttons)
      if (button.command == flag) return button;
    throw std::runtime_error("no button");
  }
  // A click: press and release at the same point.
  int32_t Click(int32_t px, int32_t py) {
    const int32_t down = window.OnPointerDown(px, py);
    return down != 0 ? down : window.OnPointerUp(px, py);
  }

  std::unique_ptr<SMessageBox> box = std::make_unique<SMessageBox>();
  std::unique_ptr<DialogText> body = std::make_unique<DialogText>();
};

TEST_F(SMessageBoxTest, TheMessageWidthIsAShareOfTheViewByLayout) {
  const struct {
    int32_t code;
    int32_t width;
  } cases[] = {{19, 960}, {20, 960}, {24, 960}, {27, 1152}, {29, 1152}, {28, 1080}, {30, 1080}};
  for (const auto& c : cases) {
    game->screenLayoutCode = c.code;
    EXPECT_EQ(game->stateGame->GetMessageWidth(), c.width) << c.code;
  }
  EXPECT_EQ(SStateGame::MessageWidth(1001, 19), 667);
}

// Masks of the first n flags, n = 1..10: the buttons in flag order, 13 pixels apart, centred in the
// box below the text; the box is centred on the screen and 60 pixels wider than the row on each side
// once the row is wide enough.
TEST_F(SMessageBoxTest, ButtonRowsOfOneToTenButtons) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const int32_t mask = (1 << n) - 1;
    ShowMessage("Choose.", mask);
    ASSERT_EQ(box->children.size(), size_t(n));
    EXPECT_EQ(box->buttonCount, n);
    int32_t row = 0;
    for (int i = 0; i < n; ++i) {
      const SCtrl* button = box->children[size_t(i)];
      EXPECT_EQ(static_cast<const SMessageButtonCtrl*>(button)->command, 1 << i);
      EXPECT_EQ(static_cast<const SMessageButtonCtrl*>(button)->caption, SMessageBox::kCaptions[i]);
      EXPECT_EQ(button->height, 40);
      EXPECT_EQ(button->y, box->y + lineHeight + 69);
      if (i > 0) {
        const SCtrl* before = box->children[size_t(i - 1)];
        if (i != 4 && i != 5) {
          EXPECT_EQ(button->x, before->x + before->width + 13);
        }
      }
      row += button->width + (i > 0 ? 13 : 0);
    }
    EXPECT_EQ(box->GetButtonRowWidth(), row);
    EXPECT_EQ(box->width, std::max(row + 120, 300));
    EXPECT_EQ(box->height, lineHeight + 166);
    EXPECT_EQ(box->x, (1920 - box->width) / 2);
    EXPECT_EQ(box->y, (1080 - box->height) / 2);
    const SCtrl* first = box->children.front();
    EXPECT_EQ(first->x - box->x, (box->width - row) / 2);
    if (row + 120 >= 300) {
      EXPECT_EQ(first->x - box->x, 60);
    }
    // Continue is centred in the box whatever its place in the row.
    if (n >= 5) {
      EXPECT_EQ(Button(16).x, box->x + (box->width - Button(16).width) / 2);
    }
    EXPECT_EQ(body->x, box->x + 30);
    EXPECT_EQ(body->y, box->y + 50);
    EXPECT_EQ(body->width, box->width - 60);
    EXPECT_EQ(body->height, lineHeight);
  }
}

TEST_F(SMessageBoxTest, AShortTextWithOneButtonIsThreeHundredWideWithTheButtonCentred) {
  ShowMessage("Hi.", 1);
  EXPECT_EQ(box->width, 300);
  const SCtrl& ok = Button(1);
  EXPECT_LE(std::abs((ok.x - box->x) - (box->x + 300 - ok.x - ok.width)), 1);
  EXPECT_EQ(box->height, std::max(lineHeight + 166, 170));
  EXPECT_EQ(body->centred, 1);
  EXPECT_EQ(body->bulletWidth, 0);
  EXPECT_EQ(body->colours[2], 0xff455ca5u);
  EXPECT_EQ(body->visibleLines.size(), 1u);
  EXPECT_EQ(body->visibleLines[0].text, "Hi.");
  EXPECT_EQ(body->owner, box.get());
}

TEST_F(SMessageBoxTest, WithoutButtonsTheBoxIsAtLeast170HighAndAnyKeyOrClickInsideCloses) {
  ShowMessage("Nothing to choose.", 0);
  EXPECT_TRUE(box->children.empty());
  EXPECT_EQ(box->height, std::max(lineHeight + 100, 170));
  if (lineHeight + 100 < 170) {
    EXPECT_EQ(body->y, box->y + (170 - (lineHeight + 100)) / 2 + 50);
  }
  EXPECT_EQ(window.OnKeyDown(3), 0);
  EXPECT_EQ(window.commands, Commands{0});

  // Clicks answer on the release, or on the press in touch mode; outside the box nothing happens.
  window.commands.clear();
  EXPECT_EQ(window.OnPointerDown(box->x + 5, box->y + 5), 0);
  EXPECT_TRUE(window.commands.empty());
  window.OnPointerUp(box->x - 1, box->y + 5);
  EXPECT_TRUE(window.commands.empty());
  window.OnPointerUp(box->x + 5, box->y + 5);
  EXPECT_EQ(window.commands, Commands{0});
  game->preferences.touchActionIsEnabled = true;
  window.OnPointerDown(box->x + 5, box->y + 5);
  window.OnPointerUp(box->x + 5, box->y + 5);
  EXPECT_EQ(window.commands, (Commands{0, 0}));

  // Without a parent the answer itself comes back, 0 as 1.
  box->parent = nullptr;
  EXPECT_EQ(box->OnKeyDown(kUse), 1);
  EXPECT_EQ(box->OnCommand(8), 8);

  // Bits above the ten flags add no button but select the taller layout.
  ShowMessage("Nothing to choose.", 0x400);
  EXPECT_TRUE(box->children.empty());
  EXPECT_EQ(box->height, lineHeight + 166);
}

TEST_F(SMessageBoxTest, KeysAnswerByTheButtonsShown) {
  const struct {
    int32_t mask;
    int32_t key;
    int32_t answer;  // 0: nothing reaches the owner (Continue stays inside the box)
  } cases[] = {
      {12, kUse, 4},    {12, kCancel, 8},   {258, kUse, 256}, {258, kCancel, 2}, {1, kCancel, 1},
      {1, kUse, 1},     {2, kUse, 2},       {3, kUse, 0},     {3, kCancel, 2},   {5, kUse, 1},
      {5, kCancel, 0},  {28, kUse, 0},      {28, kCancel, 8}, {640, kUse, 0},    {130, kUse, 128},
      {514, kUse, 512}, {32 | 64, kUse, 0}, {12, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " key " << c.key);
    ShowMessage("Well?", c.mask);
    window.commands.clear();
    window.OnKeyDown(c.key);
    EXPECT_EQ(window.commands, c.answer != 0 ? Commands{c.answer} : Commands{});
  }
}

TEST_F(SMessageBoxTest, AButtonAnswersTheReleaseOverIt) {
  ShowMessage("Open the chest?", 4 | 8);
  const SCtrl& yes = Button(4);
  const SCtrl& no = Button(8);
  EXPECT_EQ(window.OnPointerDown(yes.x + 2, yes.y + 2), 0);
  EXPECT_EQ(game->pressedControl, &yes);
  EXPECT_EQ(yes.state & SCtrl::kPressed, SCtrl::kPressed);
  // Released outside: the press is dropped and nothing answers.
  window.OnPointerUp(yes.x + yes.width + 200, yes.y);
  EXPECT_TRUE(window.commands.empty());
  EXPECT_EQ(game->pressedControl, nullptr);
  EXPECT_EQ(yes.state & SCtrl::kPressed, 0);
  // Pressed on one button and released on the other: the one under the release answers.
  window.OnPointerDown(yes.x + 2, yes.y + 2);
  window.OnPointerUp(no.x + 2, no.y + 2);
  EXPECT_EQ(window.commands, Commands{8});
  window.commands.clear();
  // Pressed outside the buttons and released on one: it answers.
  window.OnPointerDown(box->x + 2, box->y + 2);
  window.OnPointerUp(yes.x + 2, yes.y + 2);
  EXPECT_EQ(window.commands, Commands{4});
  EXPECT_EQ(yes.state & SCtrl::kPressed, 0);
  window.commands.clear();
  EXPECT_EQ(Click(no.x + 2, no.y + 2), 0);
  EXPECT_EQ(window.commands, Commands{8});

  // Touch mode: the press answers; the button stays pressed until the release.
  game->preferences.touchActionIsEnabled = true;
  window.commands.clear();
  window.OnPointerDown(yes.x + 2, yes.y + 2);
  EXPECT_EQ(window.commands, Commands{4});
  EXPECT_EQ(yes.state & SCtrl::kPressed, SCtrl::kPressed);
  window.OnPointerUp(yes.x + 2, yes.y + 2);
  EXPECT_EQ(window.commands, Commands{4});
  EXPECT_EQ(yes.state & SCtrl::kPressed, 0);
}

// Fourteen lines show ten; after the page only Continue is left; Continue shows the rest and brings
// the buttons back.
TEST_F(SMessageBoxTest, LongTextsArePagedWithContinue) {
  ShowMessage(Lines(14), 4 | 8);
  EXPECT_EQ(body->height, 10 * lineHeight);
  EXPECT_EQ(box->height, 10 * lineHeight + 166);
  EXPECT_EQ(body->visibleLines.size(), 10u);
  EXPECT_EQ(body->visibleLines[9].text, "Line 10");
  EXPECT_EQ(ShownFlags(), Commands{16});
  const SCtrl& more = Button(16);
  EXPECT_EQ(more.x, box->x + (box->width - more.width) / 2);
  EXPECT_EQ(more.y, box->y + body->height + 69);
  EXPECT_EQ(window.OnKeyDown(kCancel), 0) << "the only button answers both keys";
  EXPECT_EQ(ShownFlags(), (Commands{4, 8}));
  EXPECT_TRUE(window.commands.empty()) << "Continue stays inside the box";
  EXPECT_EQ(body->visibleLines[0].text, "Line 5");
  EXPECT_EQ(body->visibleLines[9].text, "Line 14");
  EXPECT_EQ(Button(4).y, box->y + body->height + 69);
  window.OnKeyDown(kUse);
  EXPECT_EQ(window.commands, Commands{4});
}

TEST_F(SMessageBoxTest, ShownInTheViewAndMovedByRelayout) {
  body->AddToWindowAt(box.get(), 0, 0, game->stateGame->GetMessageWidth(), 0, 0);
  body->Attach(box.get());
  body->AddText("In the view.", 1, false);
  body->Setup(0, 0, 0, 0, nullptr, true);
  box->Show(body.get(), 1, false);
  EXPECT_EQ(box->centreOnScreen, 0);
  EXPECT_EQ(box->x, (1440 - box->width) / 2);
  EXPECT_EQ(box->y, (810 - box->height) / 2);
  const int32_t okX = Button(1).x;
  const int32_t bodyY = body->y;
  game->stateGame->viewX = 100;
  game->stateGame->viewY = 20;
  box->Relayout();
  EXPECT_EQ(Button(1).x, okX + 100);
  EXPECT_EQ(body->y, bodyY + 20);
}

// Continue clicks with the game's first interface sound, an answer with the second, at level 8, while
// the option is on.
TEST_F(SMessageBoxTest, ContinueAndAnswersClickWithTheirSounds) {
  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
  game->soundManager = std::make_unique<SSoundManager>(game.get());
  game->soundManager->Open(true, 10, 10, &game->musicChannels);
  game->clickSound = WaveEntry(100, 10);
  game->resultClickSound = WaveEntry(200, 10);
  ShowMessage(Lines(23), 1);
  game->preferences.clickSoundIsEnabled = false;
  window.OnKeyDown(kUse);  // Continue
  EXPECT_EQ(game->clickSound->mixerSound, nullptr);
  EXPECT_EQ(game->resultClickSound->mixerSound, nullptr);
  game->preferences.clickSoundIsEnabled = true;
  ASSERT_EQ(ShownFlags(), Commands{16}) << "the second page is full too";
  window.OnKeyDown(kUse);  // Continue
  EXPECT_TRUE(window.commands.empty());
  EXPECT_NE(game->clickSound->mixerSound, nullptr);
  EXPECT_EQ(game->resultClickSound->mixerSound, nullptr);
  EXPECT_EQ(game->soundManager->GetSpeaker()->GetChannel(0)->volume, SSoundManager::MixerVolume(8));
  window.OnKeyDown(kUse);  // OK
  EXPECT_EQ(window.commands, Commands{1});
  EXPECT_NE(game->resultClickSound->mixerSound, nullptr);
  EXPECT_EQ(game->soundManager->GetSpeaker()->GetChannel(1)->volume, SSoundManager::MixerVolume(8));
  game->soundManager.reset();
  hssDevice::SetFactory(nullptr);
}

}  // namespace
}  // namespace OrvaneTest
