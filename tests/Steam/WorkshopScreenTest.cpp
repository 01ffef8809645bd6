/*
 * Runs the whole game on sample data with a fake Steam client and checks the workshop screen from
 * the outside, by clicks, keys, frames and a stored picture. Each test sets up the client or the
 * program folder, opens the screen through Start and then lets the driver run a few frames,
 * because clicks and changed item states take effect only as frames run. The client's call log
 * shows whether the editor was started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Game/SGame.h"
#include "States/SStateMain.h"
#include "Steam/StateWorkshopWorlds.h"
#include "Steam/StatsAndAchievements.h"
#include "common/PlayDriver.h"
#include "support/Golden.h"
#include "support/SampleGameTest.h"
#include "support/TempDir.h"

namespace OrvaneTest {
namespace {

using Client = Platform::SteamClient;
using OrvaneTools::PlayDriver;

// The real game on the sample data, opened on the workshop screen from the main menu.
class WorkshopScreenTest : public SampleGameTest {
 protected:
  // The item list is static and outlives the game, so it is emptied here, after the game has been
  // taken down, to keep one test's worlds out of the next.
  void TearDown() override {
    SampleGameTest::TearDown();
    StateWorkshopWorlds::workshopItems.clear();
  }

  void Start(int32_t width, int32_t height) {
    StartGame(width, height);
    SGame& game = *driver->game();
    game.stateMain->suspended = 1;
    game.SwitchState(SGame::kStateWorkshopWorlds);
  }

  // Valid only after Start, as the screen belongs to the running game.
  StateWorkshopWorlds& screen() { return *game().stateWorkshopWorlds; }
};

// Twelve subscribed worlds: ten titles answered, two left without; every state on the first page, the
// second item seen downloading and then installed.
TEST_F(WorkshopScreenTest, TwelveWorldsAtBothScreenShapes) {
  const char* titles[] = {"Ashen Keep",   "Sunken Vale", "The Glass Orchard", "Marrow Fen", "Lantern Road",
                          "Hollow Crown", nullptr,       "Saltmarsh Tithe",   "Thornwatch", "Ember Cisterns",
                          "Riven Isles",  nullptr};
  for (int i = 0; i < 12; ++i) {
    // The id ends in the index plus one, so 3100000002 is the item at index 1.
    const uint64_t id = 3100000001ull + uint64_t(i);
    steam.subscribed.push_back(id);
    steam.itemStates[id] = Client::kItemInstalled;
    // Worlds without a title stay subscribed but get no details. They are still listed, with "?"
    // as their title, as index 6 shows.
    if (titles[i] != nullptr) steam.details.push_back(FakeSteamClient::Item(id, titles[i]));
  }
  steam.itemStates[3100000002] = Client::kItemDownloading;
  steam.itemStates[3100000003] = Client::kItemDownloading;
  steam.itemStates[3100000004] = Client::kItemNeedsUpdate;
  steam.itemStates[3100000005] = 0;

  const struct {
    int32_t width, height;
    const char* golden;
  } cases[] = {{1920, 1080, "workshop_worlds_1920x1080"}, {1728, 1080, "workshop_worlds_1728x1080"}};
  for (const auto& c : cases) {
    // The previous pass left this item installed. Without setting it back, the second pass would
    // never see it downloading.
    steam.itemStates[3100000002] = Client::kItemDownloading;
    Start(c.width, c.height);
    ASSERT_TRUE(driver->RunFrames(1));
    EXPECT_EQ(screen().rowStates[1].text, "Downloading");
    steam.itemStates[3100000002] = Client::kItemInstalled;
    // The change must come after a frame that saw the download: only that sequence gives the state
    // that asks for a restart.
    ASSERT_TRUE(driver->RunFrames(2));
    EXPECT_EQ(game().currentState, static_cast<SState*>(&screen()));
    const auto& items = StateWorkshopWorlds::workshopItems;
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].title, "Ashen Keep");
    EXPECT_EQ(items[6].title, "?");
    EXPECT_EQ(items[1].state, StateWorkshopWorlds::kItemRestartNeeded);
    EXPECT_TRUE(OrvaneTest::MatchesGoldenFrame(driver->Capture(), c.golden));
  }

  // OK goes back to the main menu.
  Click(screen().okButton);
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateMain.get()));
}

// The editor starts from the program's folder, by its absolute path; the game ends only when it ran,
// and otherwise stays with a notice.
TEST_F(WorkshopScreenTest, TheGameEndsOnlyWhenTheEditorStarts) {
  TempDir programs;
  std::filesystem::create_directories(programs / "with");
  // A small shell script stands in for the editor. It needs the execute permission set below to be
  // startable.
  programs.WriteFile("with/OrvaneEditor.exe", "#!/bin/sh\nexit 0\n");
  ASSERT_EQ(chmod((programs / "with/OrvaneEditor.exe").c_str(), 0755), 0);

  Start(1920, 1080);
  // This folder is never created, so the start must fail.
  game().executableFolder = programs / "without";
  Click(screen().editorButton);
  ASSERT_TRUE(driver->RunFrames(2)) << "the game goes on";
  EXPECT_EQ(steam.CallsStartingWith("start"),
            std::vector<std::string>{"start " + programs / "without/OrvaneEditor.exe failed"});
  ASSERT_EQ(screen().modalChild, static_cast<SWindow*>(&screen().noticeBox));
  // The key is pressed and released, and the notice closes in the frame that follows.
  driver->Input().Key("Return", true);
  driver->Input().Key("Return", false);
  ASSERT_TRUE(driver->RunFrames(1));
  EXPECT_EQ(screen().modalChild, nullptr) << "OK closes the notice";
  EXPECT_EQ(game().currentState, static_cast<SState*>(&screen()));

  // The same game tries again, which shows that a failed start leaves the button usable.
  game().executableFolder = programs / "with";
  Click(screen().editorButton);
  EXPECT_FALSE(driver->RunFrames(3)) << "the quit request ends the game";
  // The failed start is still in the log, so only the last entry is compared.
  EXPECT_EQ(steam.CallsStartingWith("start").back(), "start " + programs / "with/OrvaneEditor.exe");
}

}  // namespace
}  // namespace OrvaneTest
