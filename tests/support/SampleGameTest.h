#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Steam/StatsAndAchievements.h"
#include "common/PlayDriver.h"
#include "support/FakeSteamClient.h"

class SCtrl;
class SGame;
class SMonster;
class SStateGame;

namespace OrvaneTest {

// The real game on the sample data in the offscreen window, with the fake client and its stats object
// made before the start-up as the entry makes it.
class SampleGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game at a window size and delivers the client's first answers.
  void StartGame(int32_t width = 1920, int32_t height = 1080);
  SGame& game() { return *driver->game(); }
  // Presses and releases the left button on the middle of a control.
  void Click(const SCtrl& control);

  // A new game entered in the exploration state with the start program's welcome read, settled
  // and its queued events dropped; fast movement, input queuing and autosave off.
  SStateGame& StartExploring(int32_t width = 1920, int32_t height = 1080);
  // Frames until the state is idle, message boxes read; queued events dropped.
  void Settle(SStateGame& s);
  // One frame of ms milliseconds on the game clock; the update's result.
  int32_t Frame(uint32_t ms);
  // Puts the player on a cell of a sample map (map coordinates) with a map entry's facing code.
  // Tests say where they play instead of relying on where a new game starts.
  void GoTo(const char* mapName, int32_t x, int32_t y, int32_t facingCode = 0);
  // A new monster of the type in window cell (x, y), placed as the loaders place one and shown in its
  // cell's view record as a script's change shows it; null when the type or a free id is missing.
  SMonster* PlaceNewMonster(SStateGame& s, const char* typeName, int32_t x, int32_t y);
  // Opens the potion list and turns its tabs until one shows a potion; whether one did.
  static bool ChooseFirstPotion(SStateGame& s);
  // In the open inventory: everything its other side holds (a container, or the ground) taken, item by
  // item, and the inventory closed back into exploration.
  void TakeAll();

  // What StartGame starts the game with, but for the window size it is given (a kept user folder, a
  // draw distance).
  OrvaneTools::PlayDriver::Options startOptions;

  FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
};

}  // namespace OrvaneTest
