#include "Main/ProgramEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Controls/SState.h"
#include "Core/Preferences.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SGame.h"
#include "Main/MainWindow.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Window/Window.h"
#include "States/SStateMain.h"
#include "States/StateWorkshopWorlds.h"
#include "Steam/StatsAndAchievements.h"
#include "hss/hssDevice.h"
#include "support/FakeSteamClient.h"
#include "support/FatalHook.h"
#include "support/SampleGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using OrvaneTest::FatalHead;

namespace {

using Log = std::vector<std::string>;

// A Steam client that starts and logs the entry's calls; its callbacks post the quit request once
// they have run `quitAfter` times.
class LoggingSteam : public Platform::SteamClient {
 public:
  explicit LoggingSteam(Log& log) : log_(log) {}
  bool Init() override {
    log_.push_back("init");
    return true;
  }
  void RunCallbacks() override {
    log_.push_back("callbacks");
    if (++callbacks == quitAfter) Platform::Window::PostQuit();
  }
  void Shutdown() override {
    log_.push_back(StatsAndAchievements::instance != nullptr ? "shutdown with stats" : "shutdown");
  }

  int callbacks = 0;
  int quitAfter = 0;

 private:
  Log& log_;
};

// Stands in for the main menu and logs the frames.
class FrameState : public SState {
 public:
  explicit FrameState(Log& log) : log_(log) {}
  int32_t Enter(int32_t, int32_t, int32_t, int32_t) override { return 0; }
  int32_t Update() override {
    log_.push_back("update");
    return 0;
  }
  void Draw() override { log_.push_back("draw"); }

 private:
  Log& log_;
};

class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(OrvaneTest::SampleDataFolder() + "/pdbs/OrvaneData.pdb"))
        << "build the sample-data target first";
    Daxo::Folders::SetSavedGamesOverride(temp / "saved");
    Daxo::Folders::SetDocumentsOverride(temp / "docs");
    fs::create_directories(temp / "program");
    fs::create_directory_symlink(OrvaneTest::SampleDataFolder(), temp / "program/data");
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    Daxo::ResourceSystem::Initialize();
    Daxo::ResourceSystem::Instance().RemovePaths();
    Daxo::ResourceSystem::Instance().ClearCache();
  }

  void TearDown() override {
    // The game's own state comes back before the game goes.
    if (entry.mainWindow != nullptr && entry.mainWindow->game != nullptr)
      entry.mainWindow->game->currentState = menu;
    if (entry.mainWindow != nullptr) entry.Shutdown();
    Platform::SteamClient::SetOverride(nullptr);
    StateWorkshopWorlds::workshopItems.clear();
    hssDevice::SetFactory(nullptr);
    Daxo::ResourceSystem::Instance().RemovePaths();
    Daxo::ResourceSystem::Instance().ClearCache();
    Daxo::Folders::SetSavedGamesOverride("");
    Daxo::Folders::SetDocumentsOverride("");
  }

  void Start() { entry.StartUp({temp / "program", temp / "nowhere", temp / "program", temp / "docs"}); }
  SGame& game() { return *entry.mainWindow->game; }

  // Puts the logging state in the main menu's place, once the window's first events are handled.
  void LogFrames() {
    entry.mainWindow->PumpEvents();
    game().preferences.fpsLimitIsEnabled = false;
    menu = game().currentState;
    game().currentState = &frames;
    log.clear();
  }

  OrvaneTest::TempDir temp;
  Log log;
  LoggingSteam steam{log};
  FrameState frames{log};
  SState* menu = nullptr;
  ProgramEntry entry;
};

TEST_F(ProgramEntryTest, WithoutSteamTheGameStartsInTheMainMenuAndSavesAtTheEnd) {
  Start();
  EXPECT_EQ(entry.stats, nullptr);
  EXPECT_EQ(StatsAndAchievements::instance, nullptr);
  EXPECT_TRUE(StateWorkshopWorlds::workshopItems.empty());
  ASSERT_NE(entry.mainWindow, nullptr);
  EXPECT_EQ(MainWindow::instance, entry.mainWindow.get());
  ASSERT_NE(entry.mainWindow->window, nullptr);
  EXPECT_EQ(game().currentState, static_cast<SState*>(game().stateMain.get()));
  const std::string config = temp / "saved/Orvane/config.ini";
  ASSERT_TRUE(fs::exists(config));
  fs::remove(config);

  Platform::Window::PostQuit();
  entry.RunLoop();
  entry.Shutdown();
  EXPECT_EQ(entry.mainWindow, nullptr);
  EXPECT_EQ(MainWindow::instance, nullptr);
  // The game object's destructor saved the preferences again.
  EXPECT_TRUE(fs::exists(config));
}

TEST_F(ProgramEntryTest, EachPassRunsSteamThenTheEventsThenOneFrame) {
  Platform::SteamClient::SetOverride(&steam);
  Start();
  EXPECT_EQ(log, Log{"init"});
  ASSERT_NE(entry.stats, nullptr);
  EXPECT_EQ(StatsAndAchievements::instance, entry.stats.get());
  LogFrames();
  entry.mainWindow->active = true;

  steam.quitAfter = 3;
  entry.RunLoop();
  // The quit request posted by the third pass's callbacks ends the loop at that pass's drain.
  EXPECT_EQ(log, (Log{"callbacks", "update", "draw", "callbacks", "update", "draw", "callbacks"}));

  game().currentState = menu;
  entry.Shutdown();
  EXPECT_EQ(log.back(), "shutdown with stats");
  EXPECT_EQ(entry.stats, nullptr);
  EXPECT_EQ(StatsAndAchievements::instance, nullptr);
}

TEST_F(ProgramEntryTest, AnInactiveWindowRunsFramesUnlessTheGameIsPaused) {
  Platform::SteamClient::SetOverride(&steam);
  Start();
  LogFrames();
  entry.mainWindow->active = false;

  // Not paused (pauseOnFocusLoss off): frames go on without focus.
  steam.quitAfter = 2;
  entry.RunLoop();
  EXPECT_EQ(log, (Log{"callbacks", "update", "draw", "callbacks"}));

  // Paused: the loop waits for events and runs neither Steam nor frames until the quit arrives (a loop
  // that ran them would run them once before it drained the quit).
  entry.mainWindow->quitReceived = false;
  game().paused = true;
  log.clear();
  Platform::Window::PostQuit();
  entry.RunLoop();
  EXPECT_EQ(log, Log{});
}

// Without a client there is no stats object: nothing is counted, queried or stored.
TEST_F(ProgramEntryTest, WithoutAClientNothingIsCountedOrStored) {
  OrvaneTest::FakeSteamClient fake;
  fake.initResult = false;
  fake.subscribed = {5, 6};
  Start();
  EXPECT_EQ(entry.stats, nullptr);
  StatsAndAchievements::OnStepCompleted();
  Platform::Window::PostQuit();
  entry.RunLoop();
  entry.Shutdown();
  EXPECT_EQ(fake.calls, (Log{"Init", "Shutdown"}));
}

// The workshop query goes out at start-up; the stats counted since the last save are stored at the
// end, before the client shuts down.
TEST_F(ProgramEntryTest, TheStatsAreStoredOnceMoreBeforeTheClientShutsDown) {
  OrvaneTest::FakeSteamClient fake;
  fake.subscribed = {5, 6};
  Start();
  ASSERT_NE(entry.stats, nullptr);
  EXPECT_EQ(fake.calls, (Log{"Init", "RequestCurrentStats", "CreateQuery 2", "SendQuery", "GetItemState 5",
                             "GetItemState 6"}));
  EXPECT_EQ(StateWorkshopWorlds::workshopItems.size(), 2u);
  fake.RunCallbacks();
  ASSERT_TRUE(entry.stats->statsReady);
  StatsAndAchievements::OnStepCompleted();
  fake.calls.clear();
  entry.Shutdown();
  ASSERT_EQ(fake.calls.size(), 16u);
  EXPECT_EQ(fake.calls[0], "SetStat StepCount 1");
  EXPECT_EQ(fake.calls[14], "StoreStats");
  EXPECT_EQ(fake.calls[15], "Shutdown");
  EXPECT_EQ(StatsAndAchievements::instance, nullptr);
}

TEST_F(ProgramEntryTest, StandardExceptionsBecomeFatalReports) {
  EXPECT_EQ(ProgramEntry::Guarded([] { return 0; }), 0);
  EXPECT_FATAL_DETAIL(ProgramEntry::Guarded([]() -> int { throw std::bad_alloc(); }),
                      FatalHead("Main/main", 196), "Out of memory.");
  EXPECT_FATAL_DETAIL(ProgramEntry::Guarded([]() -> int { throw std::length_error("vector too long"); }),
                      FatalHead("Main/main", 199), "vector too long");
}

}  // namespace
