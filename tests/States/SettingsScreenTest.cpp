/*
 * Drives the options screen with synthetic mouse and key input and compares captured frames with
 * golden pictures. A test calls Start first, which builds a game of the given size and switches it
 * to the screen. Clicks then go through the driver's input, and frames are run before the result
 * is captured or checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Controls/SState.h"
#include "Game/SGame.h"
#include "States/SStateMain.h"
#include "States/SStateSettings.h"
#include "common/PlayDriver.h"
#include "support/Golden.h"
#include "support/SampleGame.h"

namespace OrvaneTest {
namespace {

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;

// The real game on the sample data, on the options screen as the main menu opens it.
class SettingsScreenTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no game starts without its data.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
        << "build the sample-data target first";
  }

  void Start(int32_t width, int32_t height) {
    // Destroys any earlier game before the next is built; assignment alone would have both alive
    // at once.
    driver.reset();
    driver = OrvaneTest::StartSampleGame(width, height);
    SGame& game = *driver->game();
    game.stateMain->suspended = 1;
    game.SwitchState(SGame::kStateSettings);
  }

  // Valid only after Start, as driver is null until then.
  SStateSettings& screen() { return *driver->game()->stateSettings; }

  // Presses and releases at the control's centre, rounded down: x 100 with width 51 gives 125.
  void Click(const SCtrl& control) {
    const int32_t x = control.x + control.width / 2;
    const int32_t y = control.y + control.height / 2;
    driver->Input().Button(Platform::SyntheticInput::kLeft, true, x, y);
    driver->Input().Button(Platform::SyntheticInput::kLeft, false, x, y);
    ASSERT_TRUE(driver->RunFrames(2));
  }

  std::unique_ptr<PlayDriver> driver;
};

TEST_F(SettingsScreenTest, EveryTabAndAWaitingCapture) {
  Start(1920, 1080);
  ASSERT_TRUE(driver->RunFrames(2));
  EXPECT_EQ(driver->game()->currentState, static_cast<SState*>(&screen()));
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "options_video_1920x1080"));
  Click(screen().audioTab);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "options_audio_1920x1080"));
  Click(screen().optionsTab);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "options_options_1920x1080"));
  Click(screen().controlsTab);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "options_controls_1920x1080"));
  // The index clicked is the one captureIndex then holds; it is -1 again once a key is taken.
  Click(screen().bindingValues[7]);
  EXPECT_EQ(screen().captureIndex, 7);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "options_capture_1920x1080"));

  // The next key ends the capture; the close button goes back to the main menu.
  driver->Input().Key("Q", true);
  driver->Input().Key("Q", false);
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_EQ(screen().captureIndex, -1);
  Click(screen().closeButton);
  EXPECT_EQ(driver->game()->currentState, static_cast<SState*>(driver->game()->stateMain.get()));
}

// 1728 / 1080 = 1.6, compared with a picture of its own size.
TEST_F(SettingsScreenTest, TheControlsTabAt16x10) {
  Start(1728, 1080);
  ASSERT_TRUE(driver->RunFrames(1));
  Click(screen().controlsTab);
  EXPECT_TRUE(MatchesGoldenFrame(driver->Capture(), "options_controls_1728x1080"));
}

}  // namespace
}  // namespace OrvaneTest
