// The exploration state's frame: fixed-period tickers replayed from the frame's elapsed time.
#include <algorithm>

#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Objects/SSounds.h"
#include "States/ExplorationFootsteps.h"
#include "States/SStateGame.h"
#include "States/SStateGameViewTickers.h"

uint32_t SStateGame::Now() const {
  return game != nullptr ? SGameContext(game).Milliseconds() : 0;
}

static_assert(SStateGame::kTickerCount == SGame::kTickerCount, "the game object keeps every ticker");

int32_t SStateGame::TickerPeriod(int ticker) const {
  // A and L run at the game object's periods.
  static constexpr int32_t kPeriods[kTickerCount] = {0,   15, 200, 100, 200, 100,  75,
                                                     950, 50, 50,  30,  0,   10000};
  int32_t period = kPeriods[ticker];
  if (ticker == kA) period = game != nullptr ? game->tickPeriod : 0;
  if (ticker == kL) period = game != nullptr ? game->secondTickPeriod : 0;
  // A period the game object never set would owe ticks without end: one a millisecond at most.
  return std::max(period, 1);
}

uint32_t SStateGame::FrameMilliseconds() const {
  if (game == nullptr) return 0;
  const uint64_t frame = SGameContext(game).FrameTime();
  return uint32_t(std::min<uint64_t>(frame, 0x7FFFFFFF));
}

int32_t SStateGame::Update() {
  if (game != nullptr && SGameContext(game).Player().health == 0) {
    PauseSounds(true, true);
    gameRunning = 0;
    return 7;
  }
  if (playMode == 7 || playMode == 12 || playMode == 15 || playMode == 16)
    return activeDialog != nullptr ? activeDialog->Update() : 0;
  const uint32_t frame = FrameMilliseconds();
  tickTime += frame;
  if (footstepDelay > 0) {
    footstepDelay = std::max<int32_t>(0, footstepDelay - int32_t(std::min<uint32_t>(frame, 0x7FFFFFFF)));
    if (footstepDelay == 0) PlayFootstep(*this, true);  // the quiet second footstep of a dungeon step
  }
  int64_t owed[kTickerCount] = {};
  for (int t = 0; t < kTickerCount && game != nullptr; ++t) {
    const int32_t period = TickerPeriod(t);
    int64_t& last = game->tickerTimes[t];
    while (last + period <= tickTime) {
      last += period;
      // Tickers C to F count the phases of the map objects' animations A to D.
      if (t >= kC && t <= kF) ++game->animationCounters[t - kC];
      ++owed[t];
    }
  }
  if (stepping)
    AnimateStep();
  else if (bumping)
    AnimateBump();
  else if (turning)
    AnimateTurn();
  else if (shaking)
    AnimateShake();
  // Monsters move before townsfolk, and the event queue comes last, so that an event sees the
  // world after the movement it may depend on. The pickpocket question holds every creature still.
  const bool creaturesStill = playMode == 13;
  for (;;) {
    bool any = false;
    for (int64_t n : owed) any = any || n > 0;
    if (!any) break;
    if (owed[kM] > 0) PlayRandomAmbientSound();
    if (owed[kH] > 0 && !creaturesStill) AdvanceMonsterFrames();
    // ---- Combat (h43): monster actions and turns.
    if (owed[kA] > 0 && !creaturesStill) {
      UpdateMonsterActions();
      if (!activeMonsterList.empty()) MonsterTurn();
      SyncCombatCounts();
    }
    // ---- End of combat.
    if (owed[kL] > 0 && !creaturesStill) {
      TickTownsfolk();
      UpdateTownsfolkSprites();
    }
    if (thunderFlash != 0 && lastThunderSecond < tickTime / 1000) {
      if (farThunder != 0 && game != nullptr) SGameContext(game).Sounds().Play("bsnd_thunderfar", 10, false);
      thunderFlash = 0;
      UpdateSky(false);
    }
    SStateGameViewTickers::RunLightPasses(*this, owed);  // ---- View animation (h61)
    // ---- Combat (h43): deferred planning.
    if (owed[kA] > 0 && monsterTurnPending) PlanMonsterTurn(false, 0, 0);
    // ---- End of combat.
    SStateGameViewTickers::RunDoorAndSkyPasses(*this, owed);  // ---- View animation (h61)
    // ---- Combat (h43): the hand bob and the first-person actions.
    if (owed[kK] > 0 && stepping) TickHandBob();
    if (owed[kK] > 0) {
      RaiseHands();
      TickTargetsAndOccupants();
    }
    if (owed[kB] > 0 && playMode == 1 && activeDialog == nullptr) TickFpsActions();
    // ---- End of combat.
    if (owed[kB] > 0) {
      if (playMode == 4) TickTransition();
      if (playMode == 1 && activeDialog == nullptr && fpsActions.empty()) ProcessEvent(false);
    }
    for (int64_t& n : owed)
      if (n > 0) --n;
  }
  if (activeDialog != nullptr) activeDialog->Update();
  if (blockedKey != 0 && int32_t(Now() - blockedUntil) >= 0) {
    blockedKey = 0;
    blockedUntil = 0;
  }
  const int32_t arrow = RepeatPressedArrow();
  if (arrow != 0) return arrow;
  return RepeatHeldKey();
}

// Between moves the target panels follow what changed in front; while the player or the creatures
// move, the occupants' places in their cells are laid out again.
void SStateGame::TickTargetsAndOccupants() {
  const bool moving = turning || stepping || bumping;
  if (!moving && (occupantsMoved || viewRefreshRequest)) {
    UpdateTargetInfo();
    viewRefreshRequest = false;
  }
  if ((turning || stepping || occupantsMoved) && !earlyTurn) {
    occupantsMoved = false;
    UpdateOccupantPositions();
  }
}
