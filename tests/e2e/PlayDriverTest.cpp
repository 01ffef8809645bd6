/*
 * Runs the sample game in the test process through PlayDriver and checks its frames, clock,
 * pointer input, screenshots, failed starts and shutdown. A typical test builds options with
 * Sample, constructs a driver, calls Start, then steps frames or runs a parsed Script before it
 * reads the game object or a captured frame. The fixture stops a test before its body when the
 * sample database is absent. The shutdown test gets its evidence through the global steps list,
 * which NoteStep fills while the driver closes.
 */
#include "common/PlayDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "Main/MainWindow.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "States/SStateMain.h"
#include "support/FatalHook.h"
#include "support/Golden.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using OrvaneTools::PlayDriver;
using OrvaneTools::PlayScript;

namespace {

PlayDriver::Options Sample(int32_t width = 1920, int32_t height = 1080) {
  PlayDriver::Options options;
  options.data = OrvaneTest::SampleDataFolder();
  options.width = width;
  options.height = height;
  return options;
}

PlayScript Script(const std::string& text) {
  PlayScript script;
  std::string error;
  EXPECT_TRUE(script.Parse(text, "test", &error)) << error;
  return script;
}

class PlayDriverTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no driver is started without the
  // database.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
        << "build the sample-data target first";
  }
};

// The layout code follows the screen's shape: 1920x1080 is 16:9 and gives 19, 1728x1080 is 16:10
// and gives 20.
TEST_F(PlayDriverTest, TheMainMenuAtBothScreenShapes) {
  const struct {
    int32_t width, height, layout;
    const char* golden;
  } cases[] = {{1920, 1080, 19, "main_menu_1920x1080"}, {1728, 1080, 20, "main_menu_1728x1080"}};
  for (const auto& c : cases) {
    // Each case has its own driver, destroyed at the end of the pass; a second one constructed
    // while another exists throws std::logic_error.
    PlayDriver driver(Sample(c.width, c.height));
    driver.Start();
    ASSERT_TRUE(driver.RunFrames(3));
    const SGame& game = *driver.game();
    EXPECT_EQ(game.currentState, static_cast<const SState*>(game.stateMain.get()));
    EXPECT_EQ(game.screenLayoutCode, c.layout);
    EXPECT_EQ(game.logicalWidth, c.width);
    OrvaneTools::RgbaImage frame = driver.Capture();
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(frame, c.golden));
  }
}

// Frames stepped unseen still run the game; the next drawn frame is the one an all-seen run draws,
// and a capture in between refuses to hand out the undrawn picture.
TEST_F(PlayDriverTest, UnseenFramesRunTheGameAndLeaveTheNextFrameAsItWouldBe) {
  // Held outside the block so that the picture outlives the first driver, which must be gone
  // before the next is constructed.
  OrvaneTools::RgbaImage seen;
  {
    PlayDriver driver(Sample(1280, 720));
    driver.Start();
    ASSERT_TRUE(driver.RunFrames(4));
    seen = driver.Capture();
  }
  PlayDriver driver(Sample(1280, 720));
  driver.Start();
  // Three unseen frames and one drawn make this run's capture its fourth frame, the same one the
  // first run captured after four drawn frames.
  ASSERT_TRUE(driver.RunFramesUnseen(3));
  EXPECT_EQ(driver.FramesRun(), 3);
  EXPECT_TRUE(driver.Capture().pixels.empty());
  ASSERT_TRUE(driver.RunFrames(1));
  const OrvaneTools::RgbaImage frame = driver.Capture();
  ASSERT_EQ(frame.width, 1280);
  EXPECT_TRUE(frame.pixels == seen.pixels);
}

// What the game object still holds, and whether the window and its device exist, at each release
// step of the shutdown.
std::vector<std::string> steps;

// Builds one line per release step: the step's name, then a word for each thing that still exists.
// A line of "sound manager display" thus means that the window, device, states, font and mixer are
// already gone. The pointers are tested before use because the window and the display disappear
// during the sequence.
void NoteStep(SGame& game, const char* step) {
  std::string line = step;
  MainWindow* main = MainWindow::instance;
  line += main != nullptr && main->window != nullptr ? " window" : "";
  line += game.display != nullptr && game.display->driver->HasDevice() ? " device" : "";
  line += game.stateMain != nullptr ? " states" : "";
  line += game.font != nullptr ? " font" : "";
  line += Platform::ManualAudioDevice::Last() != nullptr ? " mixer" : "";
  line += game.display != nullptr ? " display" : "";
  steps.push_back(line);
}

TEST_F(PlayDriverTest, StartsRunsFramesOnASteppedClockAndShutsDownInOrder) {
  PlayDriver driver(Sample(1280, 720));
  driver.Start();
  ASSERT_TRUE(driver.RunFrames(10));
  EXPECT_EQ(driver.FramesRun(), 10);
  SGame& game = *driver.game();
  // Each frame starts 30 ms after the one before; the start-up's own readings came before the first.
  EXPECT_EQ(game.gameTime - game.previousGameTime, PlayDriver::kFrameMilliseconds);
  // Nine steps of 30 ms lie between the first frame and the tenth, so the tenth is at 270 ms plus
  // whatever the clock read at the first. The bounds let that first reading be from 1 to 30 ms.
  EXPECT_GT(game.gameTime, 9u * PlayDriver::kFrameMilliseconds);
  EXPECT_LE(game.gameTime, 10u * PlayDriver::kFrameMilliseconds);
  EXPECT_EQ(game.currentState, static_cast<SState*>(game.stateMain.get()));

  // The list is a global that outlives the test, so it is emptied before recording. The observer
  // is set just before Close and therefore notes the shutdown alone.
  steps.clear();
  game.startUpOptions.shutdownObserver = &NoteStep;
  driver.Close();
  EXPECT_FALSE(driver.IsRunning());
  EXPECT_EQ(driver.mainWindow(), nullptr);
  // The device goes before the window, the window before the game; the states go while everything
  // they use is there, the mixer with the sound manager, the display last.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "world data states font mixer display",
                       "control pictures states font mixer display",
                       "interface sounds states font mixer display",
                       "states font mixer display",
                       "script manager font mixer display",
                       "script interpreter font mixer display",
                       "random font mixer display",
                       "file store font mixer display",
                       "font mixer display",
                       "game database mixer display",
                       "sound manager display",
                       "display",
                       "creature sprites",
                   }));
  // Quitting from the menu writes the options and no save.
  std::vector<std::string> files;
  // The saved-games folder must still be there after Close. The whole listing is compared, so an
  // extra file, such as a save, fails the test.
  for (const auto& entry : fs::directory_iterator(driver.SavedGamesFolder() + "/Orvane"))
    files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"config.ini"});
}

TEST_F(PlayDriverTest, PointerInputReachesTheGameThroughTheWindow) {
  // A window of half the logical size: positions are scaled to the logical screen.
  PlayDriver driver(Sample(960, 540));
  driver.Start();
  std::string error;
  // The wait after the press runs a frame before the game's pointer fields are read. The scale is
  // 1920 / 960 = 2, so 480 270 becomes 960 540, and the release at 10 20 becomes 20 40.
  ASSERT_TRUE(driver.Run(Script("wait 1\npress 480 270\nwait 1"), &error)) << error;
  SGame& game = *driver.game();
  EXPECT_EQ(game.logicalWidth, 1920);
  EXPECT_TRUE(game.pointerHeld);
  EXPECT_EQ(game.pointerX, 960);
  EXPECT_EQ(game.pointerY, 540);
  ASSERT_TRUE(driver.Run(Script("release 10 20\nwait 1"), &error)) << error;
  EXPECT_FALSE(game.pointerHeld);
  EXPECT_EQ(game.pointerX, 20);
  EXPECT_EQ(game.pointerY, 40);
}

TEST_F(PlayDriverTest, ShotsAreWrittenAndAShotBeforeAnyFrameIsRefused) {
  OrvaneTest::TempDir out;
  PlayDriver driver(Sample(640, 480));
  driver.Start();
  std::string error;
  // A refused step makes Run return false with the script's name and line in the error, and the
  // same driver goes on to run the next script.
  EXPECT_FALSE(driver.Run(Script("shot " + (out / "early.png")), &error));
  EXPECT_EQ(error, "test line 1: no frame has been drawn yet (wait first)");
  EXPECT_FALSE(fs::exists(out / "early.png"));
  ASSERT_TRUE(driver.Run(Script("wait 2\nshot " + (out / "menu.png")), &error)) << error;
  EXPECT_GT(fs::file_size(out / "menu.png"), 1000u);
  // The folder "missing" does not exist, and a shot does not create it, so the write fails at the
  // script's second line.
  EXPECT_FALSE(driver.Run(Script("wait 1\nshot " + (out / "missing/menu.png")), &error));
  EXPECT_EQ(error, "test line 2: cannot write \"" + (out / "missing/menu.png") + "\"");
}

TEST_F(PlayDriverTest, MissingDataIsTheFatalReportThatNamesIt) {
  const struct {
    const char* file;
    const char* id;
  } cases[] = {
      {"pdbs/OrvaneData.pdb", "pdbs/OrvaneData"},
      {"controls/main/background16x9.dds", "controls/main/background16x9"},
      {"controls/main/logo.bmp", "controls/main/logo"},
  };
  for (const auto& c : cases) {
    // Each case damages its own full copy of the data, leaving the shared sample folder whole.
    // Declared before the driver, the copy is also destroyed after it.
    OrvaneTest::TempDir copy;
    fs::copy(OrvaneTest::SampleDataFolder(), copy / "data", fs::copy_options::recursive);
    // fs::remove returns false when there was nothing to delete, so a case whose file is no longer
    // in the sample data stops here instead of testing a complete copy.
    ASSERT_TRUE(fs::remove(copy / ("data/" + std::string(c.file))));
    PlayDriver::Options options = Sample();
    options.data = copy / "data";
    PlayDriver driver(options);
    // A missing database is the open's report, a missing picture the start's check of them.
    const bool database = std::string(c.id).rfind("pdbs/", 0) == 0;
    const std::string failed = database ? "Failed to load \"" + std::string(c.id) + "\""
                                        : "Missing picture \"" + std::string(c.id) + "\": no file holds it";
    try {
      // The fatal report arrives as an exception, so the line after Start is reached only if the
      // game started despite the missing file.
      driver.Start();
      ADD_FAILURE() << "started without " << c.id;
    } catch (const OrvaneTest::FatalErrorException& fatal) {
      EXPECT_EQ(fatal.message(), database ? OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 41)
                                          : OrvaneTest::FatalHead("Game/SControlPictures", 215));
      // Each also names where the game looked, the program's own data last.
      EXPECT_EQ(fatal.detail().rfind(failed + " (searched: ", 0), 0u) << fatal.detail();
      EXPECT_TRUE(fatal.detail().ends_with("/program/data.pak)")) << fatal.detail();
    }
  }
}

TEST_F(PlayDriverTest, NoDataAndASecondDriverAreRefused) {
  PlayDriver::Options options = Sample();
  options.data = "/nonexistent/data.pak";
  PlayDriver driver(options);
  // An unusable data path is an ordinary std::runtime_error from Start, unlike the fatal report
  // for a single missing file.
  EXPECT_THROW(driver.Start(), std::runtime_error);
  // The first driver blocks a second from its construction on, even though its own start failed;
  // the refusal comes from the constructor, before any Start.
  EXPECT_THROW(PlayDriver second(Sample()), std::logic_error);
}

}  // namespace
