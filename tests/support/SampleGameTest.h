#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Steam/StatsAndAchievements.h"
#include "common/PlayDriver.h"
#include "support/FakeSteamClient.h"

class SCtrl;
class SGame;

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

  FakeSteamClient steam;
  std::unique_ptr<StatsAndAchievements> stats;
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
};

}  // namespace OrvaneTest
