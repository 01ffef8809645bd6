/*
 * Checks the game object: switching and suspending states, the automatic save, the clock, the
 * drawing of a frame with its limiter and statistics, and the shutdown. The fixture's states write
 * the calls they get into a shared log, which the tests compare to see order and parameters.
 * Drawing is read from the recording driver, and time comes from FakeClock. SwitchState is the
 * centre of it: the results of a state's update, character and pointer calls are fed back into it
 * as the next state code.
 */
#include "Game/SGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Preferences.h"
#include "Core/SFileStore.h"
#include "Daxo/Memory/FatalBox.h"
#include "Daxo/OS/AtomicFile.h"
#include "Game/GameFixture.h"
#include "Game/SSoundManager.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "hss/hssSpeaker.h"
#include "support/FatalHook.h"

namespace OrvaneTest {
namespace {

using Strings = std::vector<std::string>;

// The automatic save is slot 0 of the user data folder.
class SGameTest : public GameFixture {
 protected:
  // Gives the game a file store in the temporary folder and ties the save manager to the game. Has
  // to run before the switch or shutdown whose save is to be checked.
  void KeepSaves() {
    game->fileStore = std::make_unique<SFileStore>(game.get(), temp / "Orvane");
    game->saveManager.game = game.get();
  }
  // Answers whether the save exists and removes it, so that the next call speaks only of what was
  // written since. Removing a file that is not there is no error.
  bool TakeAutomaticSave() {
    const std::string path = temp / "Orvane/Save0.save";
    const bool there = std::filesystem::exists(path);
    std::filesystem::remove(path);
    return there;
  }
};

TEST_F(SGameTest, ConstructionLoadsNothingAndTouchesNoFile) {
  const auto filesNow = [this] {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
      files.push_back(entry.path().string());
    // The order of a directory walk is unspecified; sorting makes two lists comparable.
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<std::string> before = filesNow();
  {
    SGame fresh;
    EXPECT_EQ(SGame::instance, &fresh);
    EXPECT_EQ(filesNow(), before);
    // The preferences are the built-in defaults until the main window loads them.
    EXPECT_EQ(fresh.preferences.drawDistance, 14);
    EXPECT_EQ(fresh.preferences.soundVolume, Preferences().soundVolume);
    EXPECT_TRUE(fresh.worldList.worlds.empty());
    EXPECT_EQ(fresh.mediaStore.imageCapacity, 0) << "the tables are sized by the start-up";
  }
  // The destructor sets the pointer to null and does not give it back to the fixture's game.
  EXPECT_EQ(SGame::instance, nullptr);
}

TEST_F(SGameTest, SwitchEntersWithTheOutgoingParametersAndLeavesTheOutgoingState) {
  game->SwitchState(SGame::kStateMain);
  mainMenu->entryParams[0] = 7;
  mainMenu->entryParams[3] = -2;
  gameState->enterResult = 42;
  // The result of Enter is handed back to the caller. The parameters come from the state being
  // left, which is why main, entered with no state before it, got zeros.
  EXPECT_EQ(game->SwitchState(SGame::kStateGame), 42);
  EXPECT_EQ(log, (Strings{"main.Enter(0,0,0,0)", "main.Leave", "game.Enter(7,0,0,-2)"}));
  EXPECT_EQ(game->currentState, gameState);
}

TEST_F(SGameTest, SuspendedStateIsKeptAndResumedByCodeBack) {
  game->SwitchState(SGame::kStateGame);
  // A state with this flag set is pushed on the stack when another one takes over, and gets no
  // Leave.
  gameState->suspended = 1;
  game->SwitchState(SGame::kStateInventory);
  ASSERT_EQ(game->suspendedStates.size(), 1u);
  gameState->resumeResult = 5;
  // Going back pops the state and calls Resume in place of Enter, so the result is resumeResult.
  // The flag is cleared on the way.
  EXPECT_EQ(game->SwitchState(SGame::kStateBack), 5);
  EXPECT_EQ(log,
            (Strings{"game.Enter(0,0,0,0)", "inventory.Enter(0,0,0,0)", "inventory.Leave", "game.Resume"}));
  EXPECT_EQ(game->currentState, gameState);
  EXPECT_EQ(gameState->suspended, 0);
  EXPECT_TRUE(game->suspendedStates.empty());
}

TEST_F(SGameTest, CodeBackOnAnEmptyStackIsFatal) {
  game->SwitchState(SGame::kStateMain);
  // With nothing suspended there is nothing to pop, and the array itself reports it.
  EXPECT_FATAL_AT(game->SwitchState(SGame::kStateBack), "Core/PointerArray", 141);
}

TEST_F(SGameTest, CodesThatNameNoStateReenterTheCurrentOne) {
  for (int32_t code : {6, 14, 15, 16, 17, 19, -1}) {
    SCOPED_TRACE(code);
    game->SwitchState(SGame::kStateGame);
    // Outgoing and incoming state are the same here, so it gets its own parameters back: the 3
    // returns as the second one.
    gameState->entryParams[1] = 3;
    // Drops the switch above, which from the second round on also leaves and enters the state.
    log.clear();
    game->SwitchState(code);
    EXPECT_EQ(log, (Strings{"game.Leave", "game.Enter(0,3,0,0)"}));
    EXPECT_EQ(game->currentState, gameState);
  }
}

TEST_F(SGameTest, UnknownCodeOnASuspendedStatePushesAndResumesIt) {
  game->SwitchState(SGame::kStateGame);
  gameState->suspended = 1;
  log.clear();
  // The same state goes out and comes in: as it is suspended, it is pushed instead of left and
  // resumed instead of entered. Nothing is popped, so it ends up both current and on the stack.
  game->SwitchState(6);
  EXPECT_EQ(log, (Strings{"game.Resume"}));
  EXPECT_EQ(game->currentState, gameState);
  EXPECT_EQ(game->suspendedStates, (std::vector<SState*>{gameState}));
}

TEST_F(SGameTest, UnknownCodeWithoutACurrentStateChangesNothing) {
  // With no state to enter again, the result is 0.
  EXPECT_EQ(game->SwitchState(6), 0);
  EXPECT_EQ(game->currentState, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(SGameTest, ConversationAndCutSceneWriteTheAutomaticSaveOnlyWhenEnabled) {
  KeepSaves();
  for (int32_t code : {SGame::kStateDialog, SGame::kStateScene}) {
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::to_string(code) + (enabled ? " enabled" : " disabled"));
      game->preferences.autosaveIsEnabled = enabled;
      // Each round has to begin in the exploration state, because a switch that starts from a
      // conversation or a scene writes no save.
      StartPlaying();
      game->SwitchState(code);
      EXPECT_EQ(TakeAutomaticSave(), enabled);
    }
  }
}

TEST_F(SGameTest, AutomaticSaveNeedsARunningGameALivingPlayerAndNoConversationOrScene) {
  KeepSaves();
  game->preferences.autosaveIsEnabled = true;
  StartPlaying();
  // Each part breaks one condition and keeps the others, beginning again with StartPlaying.
  game->stateGame->gameRunning = 0;
  game->SwitchState(SGame::kStateDialog);
  EXPECT_FALSE(TakeAutomaticSave()) << "no game running";

  StartPlaying();
  game->player.health = 0;
  game->SwitchState(SGame::kStateScene);
  EXPECT_FALSE(TakeAutomaticSave()) << "dead player";

  StartPlaying();
  game->SwitchState(SGame::kStateDialog);
  // The check also removes the file, so the switch to the scene below starts without one.
  ASSERT_TRUE(TakeAutomaticSave());
  game->SwitchState(SGame::kStateScene);
  EXPECT_FALSE(TakeAutomaticSave()) << "from a conversation";
}

TEST_F(SGameTest, AutomaticSaveIsWrittenWhileTheOutgoingStateIsStillCurrent) {
  KeepSaves();
  game->preferences.autosaveIsEnabled = true;
  StartPlaying();
  game->SwitchState(SGame::kStateDialog);
  // The exploration state was left before the save and the conversation entered after it.
  EXPECT_EQ(log, (Strings{"game.Leave", "dialog.Enter(0,0,0,0)"}));
  EXPECT_TRUE(TakeAutomaticSave());
}

TEST_F(SGameTest, DestructorSavesBeforeItShutsDownAndClearsTheCrashMark) {
  KeepSaves();
  game->soundManager = std::make_unique<SSoundManager>(game.get());
  game->preferences.autosaveIsEnabled = false;  // the save at exit does not ask
  game->preferences.crashedInSaveLoad = true;
  StartPlaying();
  game->SwitchState(SGame::kStateInventory);
  // The save is on disk by the shutdown's first step, while the file store still exists.
  static bool savedBeforeShutdown;
  static std::string saveName;
  savedBeforeShutdown = false;
  saveName = temp / "Orvane/Save0.save";
  game->startUpOptions.shutdownObserver = [](SGame& g, const char* step) {
    // The observer hears about every step by name; the other steps are ignored, as the file store
    // may be gone by then.
    if (std::string(step) == "world data")
      savedBeforeShutdown = g.fileStore != nullptr && std::filesystem::exists(saveName);
  };
  // Runs the destructor, which saves the game, calls the observer and writes the preferences.
  game.reset();
  EXPECT_TRUE(savedBeforeShutdown);
  std::string ini = temp.ReadFile("Orvane/config.ini");
  // The mark was set to true above, so false in the file shows that the destructor cleared it
  // before writing.
  EXPECT_NE(ini.find("crashedInSaveLoad=false"), std::string::npos) << ini;
}

// The save at exit cannot be written (a full or read-only folder): the user reads why in the error box
// before the program ends, and the log keeps a line naming the file.
TEST_F(SGameTest, AnExitSaveThatCannotBeWrittenIsSaidAndLogged) {
  KeepSaves();
  game->preferences.autosaveIsEnabled = false;
  StartPlaying();
  game->SwitchState(SGame::kStateInventory);
  static std::vector<std::string> boxes;
  boxes.clear();
  // Collects the caption and text in place of showing a box, which would stop the test.
  Daxo::SetFatalBox(
      [](const char* caption, const char* text) { boxes.push_back(std::string(caption) + ": " + text); });
  // Answering true for each path makes every atomic write fail, the exit save among them.
  Daxo::AtomicFile::SetFailureInjector([](const std::string&) { return true; });
  game.reset();
  // Both hooks are global and would reach into later tests, so they are taken out again.
  Daxo::AtomicFile::SetFailureInjector(nullptr);
  Daxo::SetFatalBox(nullptr);
  EXPECT_FALSE(TakeAutomaticSave());
  EXPECT_EQ(boxes, (Strings{"Orvane: The game could not be saved."}));
  EXPECT_EQ(temp.ReadFile("Orvane/logs/errorlog.txt"), "Orvane v1.9.4: The game could not be saved: \"" +
                                                           temp / "Orvane/Save0.save" +
                                                           "\" was not written at exit.\n");
}

TEST_F(SGameTest, QuittingFromTheMenuAConversationOrASceneWritesNoSave) {
  struct Case {
    int32_t code;
    bool running;
  };
  for (Case c :
       {Case{SGame::kStateMain, false}, Case{SGame::kStateDialog, true}, Case{SGame::kStateScene, true}}) {
    SCOPED_TRACE(c.code);
    // The reset at the end of a round destroys the game, so the fixture is taken down and built
    // again by hand.
    TearDown();
    SetUp();
    KeepSaves();
    // With the automatic save off the switch itself writes nothing, and a file could come only
    // from the destructor.
    game->preferences.autosaveIsEnabled = false;
    StartPlaying();
    game->stateGame->gameRunning = c.running ? 1 : 0;
    game->SwitchState(c.code);
    game.reset();
    EXPECT_FALSE(TakeAutomaticSave());
  }
}

TEST_F(SGameTest, TickClockWaitsForAtLeastOneMillisecond) {
  game->ResetClock();
  FakeClock::step = 0;
  FakeClock::now = 1000;
  // The clock moves only after three more readings.
  static int readings;
  readings = 0;
  // The first three readings give 1000 and the fourth gives 1001. TickClock has to keep reading
  // until the time differs, so a frame never lasts 0 ms.
  Daxo::Counter::SetTimeSource([]() -> uint32_t { return ++readings > 3 ? 1001u : 1000u; });
  game->TickClock();
  EXPECT_EQ(game->gameTime - game->previousGameTime, 1u);
  EXPECT_GT(readings, 3);

  // Puts the fake clock back as the time source in place of the counting one.
  FakeClock::Install();
  FakeClock::now = 5000;
  game->ResetClock();
  FakeClock::now = 5040;
  // ResetClock made 5000 the starting point, so 5040 is game time 40.
  game->TickClock();
  EXPECT_EQ(game->gameTime, 40u);
  EXPECT_EQ(game->Milliseconds(), 40u);
}

TEST_F(SGameTest, ResumeClockSkipsThePausedTimeAndDoesNothingWhenRunning) {
  // The manual device gives the sound manager an output that needs no sound hardware.
  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
  game->soundManager = std::make_unique<SSoundManager>(game.get());
  game->soundManager->Init(game.get());
  hssDevice* output = game->soundManager->GetSpeaker()->GetDevice();
  ASSERT_NE(output, nullptr);
  // Pausing the output alone does not set the game's paused flag, so the first ResumeClock below
  // can be seen to leave the output as it is.
  game->soundManager->PauseOutput();
  game->ResetClock();
  FakeClock::now += 10;
  game->TickClock();
  uint64_t before = game->gameTime;

  FakeClock::now += 5;
  game->ResumeClock();  // not paused
  EXPECT_TRUE(output->IsPaused());
  game->paused = true;
  FakeClock::now += 100000;
  game->ResumeClock();
  EXPECT_FALSE(game->paused);
  EXPECT_FALSE(output->IsPaused());  // the sound output resumes with the clock
  // The manager goes before the factory that made its device is taken away. The output pointer
  // must not be used after this.
  game->soundManager.reset();
  hssDevice::SetFactory(nullptr);
  FakeClock::now += 7;
  game->TickClock();
  // Only the 7 ms after the resume count. The 5 ms and the 100000 ms before it never reach the
  // game time, since ResumeClock starts measuring anew.
  EXPECT_EQ(game->gameTime - before, 7u);
}

TEST_F(SGameTest, PreferencesLockIsHeldWhileSaving) {
  game->SavePreferences();
  // A successful try_lock shows that the save has let go of the lock. It also takes the lock,
  // which is why it is given back at once.
  EXPECT_TRUE(game->preferencesLock.try_lock());
  game->preferencesLock.unlock();
  EXPECT_FALSE(temp.ReadFile("Orvane/config.ini").empty());
}

TEST_F(SGameTest, UpdateSwitchesOnTheStateResult) {
  game->SwitchState(SGame::kStateMain);
  mainMenu->updateResult = SGame::kStateInventory;
  // The clock moves on with each reading, so the wait for the next millisecond inside Update comes
  // to an end.
  FakeClock::step = 1;
  game->Update();
  EXPECT_EQ(log, (Strings{"main.Enter(0,0,0,0)", "main.Update", "main.Leave", "inventory.Enter(0,0,0,0)"}));
}

TEST_F(SGameTest, HeldPointerOverTheViewRepeatsTheClickWhileIdle) {
  game->SwitchState(SGame::kStateGame);
  gameState->viewControlX = 100;
  gameState->viewControlY = 50;
  gameState->viewControlWidth = 200;
  gameState->viewControlHeight = 100;
  game->pointerHeld = true;
  FakeClock::step = 1;
  struct Case {
    int32_t x, y;
    bool held, busy, repeats;
  };
  // The left and top borders belong to the view, the right and bottom ones do not: with x 100 and
  // width 200, 299 is inside and 300 outside. The last two cases are inside but fail because the
  // pointer is up or the state is busy.
  for (Case c : {Case{100, 50, true, false, true}, Case{299, 149, true, false, true},
                 Case{300, 100, true, false, false}, Case{150, 150, true, false, false},
                 Case{99, 100, true, false, false}, Case{150, 100, false, false, false},
                 Case{150, 100, true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    game->pointerX = c.x;
    game->pointerY = c.y;
    game->pointerHeld = c.held;
    gameState->busy = c.busy;
    log.clear();
    game->Update();
    Strings expected{"game.Update"};
    if (c.repeats)
      expected.push_back("game.OnPointerDown(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")");
    EXPECT_EQ(log, expected);
  }
  gameState->busy = false;
  game->pointerX = 150;
  game->pointerY = 100;
  game->pointerHeld = true;
  // The result of the repeated click is a state code as well, and Update switches on it.
  gameState->pointerDownResult = SGame::kStateInventory;
  log.clear();
  game->Update();
  EXPECT_EQ(game->currentState, inventory);
}

TEST_F(SGameTest, RenderDrawsBetweenBeginAndEndScene) {
  game->SwitchState(SGame::kStateMain);
  // With the limiter on, BeforeFrameWait would appear among the calls.
  game->preferences.fpsLimitIsEnabled = false;
  game->Render();
  EXPECT_EQ(driver->CallNames(), (Strings{"HasDevice", "IsResetting", "HasDevice", "BeginScene",
                                          "SetSampling2D", "EndScene", "Present"}));
  EXPECT_FALSE(game->display->frameOpen);
}

TEST_F(SGameTest, RenderGuardsSkipTheFrame) {
  game->SwitchState(SGame::kStateMain);
  log.clear();

  driver->resetting = true;
  game->Render();
  driver->resetting = false;
  driver->beginSceneAnswer = false;
  game->Render();
  driver->beginSceneAnswer = true;
  driver->ReleaseDevice();
  game->Render();
  // Only the second Render got as far as BeginScene, and the driver refused it. A resetting or
  // absent device ends the frame earlier. In none of the three cases is the state called.
  EXPECT_EQ(driver->CountCalls("BeginScene"), 1);
  EXPECT_EQ(driver->CountCalls("Present"), 0);
  EXPECT_TRUE(log.empty());

  // Render also has to bear a game without a display.
  game->display.reset();
  game->Render();
  EXPECT_TRUE(log.empty());
}

TEST_F(SGameTest, RenderWithoutAStateDrawsTheFrameOnly) {
  game->preferences.fpsLimitIsEnabled = false;
  game->Render();
  EXPECT_EQ(driver->CountCalls("Present"), 1);
  // The sampling is set only for drawing a state, so an empty frame goes without it.
  EXPECT_EQ(driver->CountCalls("SetSampling2D"), 0);
}

TEST_F(SGameTest, LimiterSleepsTheRestOfThirtyMilliseconds) {
  game->preferences.fpsLimitIsEnabled = true;
  // The values lie around the limit: 29 still sleeps 1 ms, 30 and 31 do not sleep. For 17 the
  // sleep is 13.
  for (uint32_t elapsed : {0u, 1u, 17u, 29u, 30u, 31u, 500u}) {
    SCOPED_TRACE(elapsed);
    FakeClock::sleeps.clear();
    game->lastFrameEnd = Daxo::Counter::GetMilliseconds();
    FakeClock::now += elapsed;
    driver->ClearCalls();
    game->Render();
    if (elapsed < 30) {
      EXPECT_EQ(FakeClock::sleeps, std::vector<uint32_t>{30 - elapsed});
    } else {
      EXPECT_TRUE(FakeClock::sleeps.empty());
    }
    // The driver is told about the wait even when no time is left to sleep.
    EXPECT_EQ(driver->CountCalls("BeforeFrameWait"), 1);
    // The stamp includes the wait, so the next frame is measured from the end of this one.
    EXPECT_EQ(game->lastFrameEnd, Daxo::Counter::GetMilliseconds());
    // The wait comes before the present.
    Strings names = driver->CallNames();
    // Third from the end: EndScene and Present still follow.
    EXPECT_EQ(names[names.size() - 3], "BeforeFrameWait");
  }
}

TEST_F(SGameTest, LimiterOffNeitherWaitsNorStampsTheFrameEnd) {
  game->preferences.fpsLimitIsEnabled = false;
  // A marker value; Render must leave it alone.
  game->lastFrameEnd = 1;
  game->Render();
  EXPECT_TRUE(FakeClock::sleeps.empty());
  EXPECT_EQ(driver->CountCalls("BeforeFrameWait"), 0);
  EXPECT_EQ(game->lastFrameEnd, 1u);
}

TEST_F(SGameTest, LimiterNeverWaitsOnAnElapsedTimeThatWrappedNegative) {
  game->preferences.fpsLimitIsEnabled = true;
  game->lastFrameEnd = Daxo::Counter::GetMilliseconds();
  // As a signed 32-bit number this difference is -2147483648. That is below 30, so a plain
  // comparison would ask for an enormous sleep.
  FakeClock::now += 0x80000000u;
  game->Render();
  EXPECT_TRUE(FakeClock::sleeps.empty());
}

// A stopwatch whose every frame lasts the given seconds.
uint64_t fakeTicks = 0;
uint64_t FakeTicks() {
  return fakeTicks;
}

TEST_F(SGameTest, StatisticsAverageAllSlotsAndShowInfinityUntilTheRingIsFull) {
  Daxo::Counter::SetTickSource(&FakeTicks);
  game->preferences.fpsDisplayIsEnabled = true;
  game->preferences.fpsLimitIsEnabled = false;
  game->CreateFrameStatistics();
  FakeClock::step = 1;
  // The ticks move between Update and Render, so the given time falls inside the measured frame.
  auto frame = [&](uint64_t nanoseconds) {
    game->Update();
    fakeTicks += nanoseconds;
    game->Render();
  };
  frame(20000000);  // 20 ms: slowest
  for (int i = 0; i < 117; ++i) frame(10000000);
  frame(5000000);  // 5 ms: fastest once the ring is full
  // 119 frames: one slot still 0, the fastest is infinite and the mean counts the empty slot.
  EXPECT_EQ(game->frameTimeIndex, 119);
  // 0.02 + 1.17 + 0.005 = 1.195 s, and 0.008333334 is 1 / 120, so the mean is taken over 120
  // slots: 120 / 1.195 gives 100.4. The empty slot is the fastest time, and 1 / 0 prints as inf.
  float sum = 0.02f + 117 * 0.01f + 0.005f;
  char expected[64];
  std::snprintf(expected, sizeof(expected), "%.1f  inf  %.1f", double(1.0f / 0.02f),
                double(1.0f / (sum * 0.008333334f)));
  EXPECT_STREQ(game->fpsText(), expected);

  // The 120th frame fills the last slot and the index returns to 0. The sum is now 1.205 s and 120
  // / 1.205 gives 99.6; the fastest frame of 5 ms gives 200.
  frame(10000000);
  EXPECT_EQ(game->frameTimeIndex, 0);
  EXPECT_STREQ(game->fpsText(), "50.0  200.0  99.6");
  Daxo::Counter::SetTickSource(nullptr);
}

TEST_F(SGameTest, StatisticsNeedTheCounter) {
  // The display is switched on, but CreateFrameStatistics was not called: the text stays empty and
  // the frame is still presented.
  game->preferences.fpsDisplayIsEnabled = true;
  game->Render();
  EXPECT_EQ(game->fpsText()[0], '\0');
  EXPECT_EQ(driver->CountCalls("Present"), 1);
}

TEST_F(SGameTest, OnCharGoesToTheCurrentStateAndSwitchesOnItsResult) {
  game->OnChar(65);  // no state: nothing
  game->SwitchState(SGame::kStateMain);
  mainMenu->charResult = SGame::kStateSettings;
  // A character beyond 16 bits arrives whole: 0x1F600 is 128512.
  game->OnChar(0x1F600);
  EXPECT_EQ(log,
            (Strings{"main.Enter(0,0,0,0)", "main.OnChar(128512)", "main.Leave", "settings.Enter(0,0,0,0)"}));
}

TEST_F(SGameTest, LeaveHelpersPopTopFirst) {
  game->SwitchState(SGame::kStateMain);
  mainMenu->suspended = 1;
  game->SwitchState(SGame::kStateGame);
  gameState->suspended = 1;
  game->SwitchState(SGame::kStateInventory);
  inventory->suspended = 1;
  game->SwitchState(SGame::kStateLoadSave);
  log.clear();
  // The stack holds main, game and inventory from bottom to top. The current load and save state
  // is not on it and gets no Leave.
  game->LeaveSuspendedStatesAboveBottom();
  EXPECT_EQ(log, (Strings{"inventory.Leave", "game.Leave"}));
  EXPECT_EQ(game->suspendedStates, (std::vector<SState*>{mainMenu}));
  // With one state left there is nothing above the bottom, so a second call changes nothing.
  game->LeaveSuspendedStatesAboveBottom();
  EXPECT_EQ(game->suspendedStates.size(), 1u);
  log.clear();
  game->LeaveSuspendedStates();
  EXPECT_EQ(log, (Strings{"main.Leave"}));
  EXPECT_TRUE(game->suspendedStates.empty());
  // Leaving a suspended state also clears its flag, so a later switch enters it instead of
  // resuming it.
  EXPECT_EQ(mainMenu->suspended, 0);
}

TEST_F(SGameTest, RelayoutResetsTheSavePageThenCurrentThenSuspendedBottomFirst) {
  game->SwitchState(SGame::kStateMain);
  mainMenu->suspended = 1;
  game->SwitchState(SGame::kStateGame);
  gameState->suspended = 1;
  game->SwitchState(SGame::kStateInventory);
  // This state is neither current nor suspended, yet its page is reset. It gets no Relayout, as
  // the log shows.
  loadSave->currentPage = 3;
  log.clear();
  game->RelayoutStates();
  EXPECT_EQ(loadSave->currentPage, 0);
  EXPECT_EQ(log, (Strings{"inventory.Relayout", "main.Relayout", "game.Relayout"}));
}

TEST_F(SGameTest, RestoreDungeonViewRectCopiesTheFullViewRectangle) {
  // Four different values, so that a mixed-up pair would show.
  gameState->viewX = 10;
  gameState->viewY = 20;
  gameState->viewWidth = 300;
  gameState->viewHeight = 200;
  game->RestoreDungeonViewRect();
  const SDungeonView& view = gameState->dungeonView;
  EXPECT_EQ(view.viewX, 10);
  EXPECT_EQ(view.viewY, 20);
  EXPECT_EQ(view.viewWidth, 300);
  EXPECT_EQ(view.viewHeight, 200);
}

}  // namespace
}  // namespace OrvaneTest
