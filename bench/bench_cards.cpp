// The card table on the sample data at 1920 x 1080, through the OpenGL driver offscreen. FirstEnter is
// the run's first match, entered once: the 75 card faces are read and decoded there. LaterEnter is the
// Enter of a later match, which finds them loaded. MatchFrame draws the table after the deal with a
// marker on each side; EmptyFrame is a frame of the same game with nothing drawn. Every frame ends
// with a 1 x 1 capture read, which waits for the GL to finish, so the figures are whole frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchFrames.h"
#include "BenchGame.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "Objects/SCard.h"
#include "Objects/SCards.h"
#include "Objects/SNpcType.h"
#include "States/SStateCard.h"
#include "States/SStateGame.h"

namespace {

constexpr int32_t kStake = 10;

struct CardTable : BenchGame {
  SStateCard* table = nullptr;
  int32_t opponent = 0;

  CardTable() : BenchGame("bench_cards") {
    game->preferences.autosaveIsEnabled = false;
    // A townsperson without a portrait of its own: the partner's stands in, as at any table.
    game->npcTypes.records.Add(std::make_unique<SNpcType>());
    opponent = game->npcTypes.records.Size() - 1;
    table = game->stateCard.get();
  }

  // Seated as a conversation seats the player: exploration waits below the table.
  void Sit() {
    if (game->currentState == table) return;
    SStateGame& exploring = *game->stateGame;
    exploring.suspended = 1;
    exploring.entryParams[0] = kStake;
    exploring.entryParams[1] = opponent;
    game->SwitchState(SGame::kStateCard);
    if (game->currentState != table) std::abort();
  }

  void Settle() {
    for (int i = 0; i < 400 && (!table->flyingCards.Empty() || table->waiting); ++i) driver->RunFrames(1);
  }

  void Finish() {
    CaptureLock lock{};
    display->driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    display->driver->UnlockCapture();
  }
};

CardTable& Get() {
  static CardTable* table = new CardTable;  // lives until the process ends
  return *table;
}

// Only once: the faces stay decoded for the rest of the run.
void FirstEnter(benchmark::State& state) {
  CardTable& t = Get();
  for (auto _ : state) {
    if (t.game->currentState == t.table) {
      state.SkipWithError("a match was entered before");
      break;
    }
    t.Sit();
  }
}
BENCHMARK(FirstEnter)->Iterations(1)->Unit(benchmark::kMillisecond);

void LaterEnter(benchmark::State& state) {
  CardTable& t = Get();
  t.Sit();
  t.table->Enter(kStake, t.opponent, 0, 0);
  for (auto _ : state) t.table->Enter(kStake, t.opponent, 0, 0);
}
BENCHMARK(LaterEnter)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state) {
  Get().EmptyFrames(state);
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

void MatchFrame(benchmark::State& state) {
  CardTable& t = Get();
  t.Sit();
  t.table->Enter(kStake, t.opponent, 0, 0);
  t.Settle();
  // A marker on each side, so that their pictures and numbers are drawn too.
  const SCards& rules = t.game->cards;
  for (bool player : {true, false}) {
    const SCard* marker = nullptr;
    for (const SCard& card : rules.cards)
      if (marker == nullptr && card.deckKind == t.table->CardSide(player).deckKind &&
          card.kind == SCard::kLasting)
        marker = &card;
    if (marker != nullptr) t.table->PlaceMarker(player, *marker, 1);
  }
  BenchFrames::Measure(state, [&] {
    t.game->Render();
    t.Finish();
  });
}
BENCHMARK(MatchFrame)->Apply(BenchFrames::Frame);

}  // namespace
