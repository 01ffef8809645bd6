// The exploration state's frame: fixed-period tickers replayed from the frame's elapsed time.
#include <algorithm>

#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "States/ExplorationFootsteps.h"
#include "States/SStateGame.h"
#include "States/SStateGameViewTickers.h"

uint32_t SStateGame::Now() const {
  return game != nullptr ? SGameContext(game).Milliseconds() : 0;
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
  walkTickTime += frame;
  if (footstepDelay > 0) {
    footstepDelay = std::max<int32_t>(0, footstepDelay - int32_t(std::min<uint32_t>(frame, 0x7FFFFFFF)));
    if (footstepDelay == 0) PlayFootstep(*this, true);  // the quiet second footstep of a dungeon step
  }
  int64_t owed[kTickerCount] = {};
  for (int t = 0; t < kTickerCount; ++t) {
    while (tickerLast[t] + kTickerPeriods[t] <= walkTickTime) {
      tickerLast[t] += kTickerPeriods[t];
      if (t >= kC && t <= kF) ++tickerCounters[t];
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
  lastPasses.clear();
  for (;;) {
    bool any = false;
    for (int64_t n : owed) any = any || n > 0;
    if (!any) break;
    SStateGameViewTickers::RunIdleFramePass(*this, owed);  // ---- View animation (h61)
    // ---- Combat (h43): monster actions and turns, deferred planning, the hand bob, first-person actions.
    if (owed[kA] > 0 && playMode != 13) {
      UpdateMonsterActions();
      if (!activeMonsterList.empty()) MonsterTurn();
      SyncCombatCounts();
    }
    if (owed[kA] > 0 && monsterTurnPending) PlanMonsterTurn(false, 0, 0);
    if (owed[kK] > 0 && stepping) TickHandBob();
    if (owed[kB] > 0 && playMode == 1 && activeDialog == nullptr) TickFpsActions();
    // ---- End of combat.
    SStateGameViewTickers::RunViewAnimationPasses(*this, owed);  // ---- View animation (h61)
    // ---- Townsfolk (h64): the random ambient sound every 10 s; the townsfolk stand still while the
    // pickpocket question shows.
    if (owed[kM] > 0) PlayRandomAmbientSound();
    if (owed[kL] > 0 && playMode != 13) {
      TickTownsfolk();
      UpdateTownsfolkSprites();
    }
    // ---- End of townsfolk.
    if (owed[kB] > 0) {
      lastPasses.push_back('B');
      if (playMode == 4) TickTransition();
      if (playMode == 1 && activeDialog == nullptr && fpsActions.empty()) ProcessEvent(false);
    } else {
      lastPasses.push_back('-');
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
