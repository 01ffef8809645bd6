// Walking the sample world under a fake clock: the update's passes, steps, bumps, turns and held keys.
#include <gtest/gtest.h>

#include <string>

#include "Controls/GameKey.h"
#include "Core/Preferences.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "support/SampleGameTest.h"

namespace {

class Walking : public OrvaneTest::SampleGameTest {
 protected:
  // The first room of the level below the village, facing north.
  SStateGame& Start() {
    SStateGame& s = StartExploring();
    GoTo("base_d1", 2, 3);
    return s;
  }
  // Frames of 10 ms until the state is idle; the time it took.
  uint32_t RunUntilIdle(SStateGame& s) {
    uint32_t elapsed = 0;
    while ((s.stepping || s.bumping || s.turning) && elapsed < 5000) {
      Frame(10);
      elapsed += 10;
    }
    return elapsed;
  }
  // Puts the player on a free cell beside one that blocks; the direction of that one, or -1.
  int32_t BlockedDirection(SStateGame& s) {
    for (int32_t y = 1; y + 1 < s.windowSize; ++y)
      for (int32_t x = 1; x + 1 < s.windowSize; ++x) {
        if (s.IsCellBlocked(nullptr, 0, x, y) || s.GetCell(x, y) == nullptr) continue;
        for (int32_t d = 0; d < 4; ++d) {
          const int32_t nx = x + SStateGame::kDirectionOffsets[d][0];
          const int32_t ny = y + SStateGame::kDirectionOffsets[d][1];
          SMapCell* next = s.GetCell(nx, ny);
          if (next == nullptr || next->occupantSlots != 0 || !s.IsCellBlocked(nullptr, d, nx, ny)) continue;
          s.cellX = x;
          s.cellY = y;
          return d;
        }
      }
    return -1;
  }
};

TEST_F(Walking, AFrameRunsTheOwedPassesWithTheEventTickerLast) {
  SStateGame& s = Start();
  Frame(1);  // settle the tickers at the entry time
  s.lastPasses.clear();
  Frame(100);
  // Ticker L (12 ms) owes eight or nine ticks; B (15 ms) six or seven of them.
  EXPECT_GE(s.lastPasses.size(), 8u);
  EXPECT_LE(s.lastPasses.size(), 9u);
  const size_t eventPasses = std::string(s.lastPasses).find_first_not_of('B');
  EXPECT_GE(eventPasses, 6u) << s.lastPasses;

  // Time in a full-screen dialog is not added to the state's clock.
  const int64_t before = s.walkTickTime;
  for (int32_t mode : {7, 12, 15, 16}) {
    s.playMode = mode;
    Frame(500);
    EXPECT_EQ(s.walkTickTime, before) << mode;
  }
  s.playMode = 1;

  // No health: the death screen at once, even with a dialog open.
  s.activeDialog = &s.restDialog;
  game().player.health = 0;
  EXPECT_EQ(Frame(10), 7);
  EXPECT_EQ(s.gameRunning, 0);
  s.activeDialog = nullptr;
}

TEST_F(Walking, StepsBumpsAndTurnsTakeTheirTime) {
  struct Case {
    const char* what;
    bool fast;
    int32_t key;
    uint32_t lowest, highest;
  };
  const Case cases[] = {
      {"step", false, 1, 470, 490},
      {"fast step", true, 1, 270, 290},
      {"turn", false, 5, 450, 460},
      {"fast turn", true, 5, 300, 310},
  };
  SStateGame& s = Start();
  for (const Case& c : cases) {
    game().preferences.fastMovementIsEnabled = c.fast;
    const int32_t x = s.cellX, y = s.cellY, angle = s.facing;
    const uint32_t minutes = s.gameMinutes;
    EXPECT_EQ(s.OnKeyDown(c.key), 0) << c.what;
    s.OnKeyUp(c.key);
    const uint32_t took = RunUntilIdle(s);
    EXPECT_GE(took, c.lowest) << c.what;
    EXPECT_LE(took, c.highest) << c.what;
    EXPECT_EQ(s.subX, 0x8000) << c.what;
    EXPECT_EQ(s.subY, 0x8000) << c.what;
    if (c.key == 1) {
      EXPECT_EQ(s.cellY, y - 1) << c.what << ": one cell north";
      EXPECT_EQ(s.gameMinutes, minutes + 1) << c.what << ": a step is one game minute";
      // Back where we came from for the next case.
      s.TryStep(2, 0);
      RunUntilIdle(s);
    } else {
      EXPECT_EQ(s.cellX, x) << c.what;
      EXPECT_EQ(s.facing, (angle + 90) % 360) << c.what;
      EXPECT_EQ(s.gameMinutes, minutes) << c.what << ": a turn takes no game time";
      s.facing = angle;
    }
  }
}

TEST_F(Walking, ALongFrameMovesAtMostHalfACellAndStillStopsAtTheCentre) {
  SStateGame& s = Start();
  s.TryStep(0, 1);
  ASSERT_TRUE(s.stepping);
  const int32_t y = s.cellY;
  Frame(300);
  EXPECT_EQ(s.subY, 0x8000 - 0x8000) << "half a cell and no further";
  EXPECT_EQ(s.cellY, y);
  Frame(300);
  EXPECT_FALSE(s.stepping);
  EXPECT_EQ(s.cellY, y - 1);
  EXPECT_EQ(s.subY, 0x8000);
}

TEST_F(Walking, AWallBumpsAndBlocksOnlyItsKeyForHalfASecond) {
  SStateGame& s = Start();
  const int32_t d = BlockedDirection(s);
  ASSERT_GE(d, 0) << "the start cell has a wall beside it";
  const int32_t x = s.cellX, y = s.cellY;
  const uint32_t minutes = s.gameMinutes;
  s.TryStep(d, 3);
  EXPECT_TRUE(s.bumping);
  EXPECT_FALSE(s.stepping);
  EXPECT_EQ(s.blockedKey, 3);
  const uint32_t took = RunUntilIdle(s);
  EXPECT_GE(took, 300u);
  EXPECT_LE(took, 310u);
  EXPECT_EQ(s.cellX, x);
  EXPECT_EQ(s.cellY, y);
  EXPECT_EQ(s.subX, 0x8000);
  EXPECT_EQ(s.subY, 0x8000);
  EXPECT_EQ(s.gameMinutes, minutes) << "a bump takes no game time";
  // The same key again is ignored until the block runs out; another key is taken at once.
  s.TryStep(d, 3);
  EXPECT_FALSE(s.bumping);
  Frame(250);
  EXPECT_EQ(s.blockedKey, 0);
  s.TryStep(d, 3);
  EXPECT_TRUE(s.bumping);
  RunUntilIdle(s);
  s.TryStep(d, 4);
  EXPECT_TRUE(s.bumping) << "a different key";
  RunUntilIdle(s);
}

TEST_F(Walking, HeldKeysRepeatAndTurnLeftReleasesStrafeLeft) {
  SStateGame& s = Start();
  const int32_t y = s.cellY;
  s.OnKeyDown(1);
  // The held key starts the next step at the end of the update where the first arrives.
  for (int i = 0; i < 50; ++i) Frame(10);
  EXPECT_TRUE(s.stepping);
  EXPECT_EQ(s.cellY, y - 1);
  s.OnKeyUp(1);
  RunUntilIdle(s);
  EXPECT_EQ(s.cellY, y - 2);

  s.heldKeys[3] = 1;
  s.heldKeys[5] = 1;
  s.OnKeyUp(5);
  EXPECT_EQ(s.heldKeys[3], 0);
  EXPECT_EQ(s.heldKeys[5], 0);

  // A key pressed during a turn is kept with input queuing and starts once the turn ends.
  game().preferences.inputQueuingIsEnabled = true;
  s.OnKeyDown(5);
  s.OnKeyUp(5);
  s.OnKeyDown(6);
  s.OnKeyUp(6);
  EXPECT_EQ(s.pressedArrow, 6);
  const int32_t angle = s.facing;
  EXPECT_GT(RunUntilIdle(s), 800u) << "the queued turn followed the first";
  EXPECT_EQ(s.pressedArrow, 0);
  EXPECT_EQ(s.facing, angle);
}

TEST_F(Walking, FootstepsTwiceACellInADungeonOnceOnTheSurface) {
  SStateGame& s = Start();
  // In a dungeon the step sounds as it reaches the next cell, then quietly 60 ms later.
  const uint32_t before = s.footsteps;
  s.TryStep(0, 1);
  for (int i = 0; i < 100 && s.footsteps == before; ++i) Frame(10);
  ASSERT_EQ(s.footsteps, before + 1);
  EXPECT_EQ(s.footstepDelay, 60);
  Frame(50);
  EXPECT_EQ(s.footsteps, before + 1);
  Frame(10);
  EXPECT_EQ(s.footsteps, before + 2);
  RunUntilIdle(s);
  Frame(100);
  EXPECT_EQ(s.footsteps, before + 2);

  GoTo("base_s0804", 16, 13);
  const uint32_t surface = s.footsteps;
  s.TryStep(2, 2);
  RunUntilIdle(s);
  Frame(100);
  EXPECT_EQ(s.footsteps, surface + 1);
}

TEST(SStateGameWalking, TurnToTheOwnFacingSwingsAndEndsWhereItStarted) {
  SStateGame s;
  s.facing = 90;
  s.TurnTo(1);
  EXPECT_TRUE(s.turning);
  EXPECT_EQ(s.turnTarget, 90);
  s.facing = 0;
  s.TurnTo(1);
  EXPECT_GT(s.turnStep, 0) << "west is a left quarter turn from north";
  s.TurnTo(3);
  EXPECT_LT(s.turnStep, 0);
}

TEST(SStateGameWalking, QueuedEventsWithoutAHandlerAreDropped) {
  SStateGame s;
  for (int32_t kind : {9, 13, 0, 23}) {
    SGameEvent event;
    event.kind = kind;
    s.QueueEvent(event);
    s.ProcessEvent(false);
    EXPECT_TRUE(s.events.empty()) << kind;
  }
  EXPECT_FALSE(s.turning);
  SGameEvent turn;
  turn.kind = SGameEvent::kTurn;
  turn.facing = 2;
  s.QueueEvent(turn);
  s.ProcessEvent(false);
  EXPECT_TRUE(s.turning);
  EXPECT_EQ(s.turnTarget, 180);
}

TEST(SStateGameWalking, TheNoWalkTableOnlyOnTheSurface) {
  SStateGame s;
  s.surfaceWindow = 0;
  EXPECT_FALSE(s.IsNoWalkCell(3, 12)) << "never in a dungeon";
  s.surfaceWindow = 1;
  EXPECT_TRUE(s.IsNoWalkCell(3, 12)) << "a cell without a tile is the world's edge";
}

TEST(SStateGameWalking, FiringOnNoCellDoesNothing) {
  SStateGame s;
  bool answered = true;
  EXPECT_EQ(s.FireCellEvent(1, 1, nullptr, nullptr, 0, 0, -1, true, &answered), 0);
  EXPECT_TRUE(answered) << "untouched without a cell";
}

}  // namespace
