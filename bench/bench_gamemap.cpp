// The map screen over exploration against the exploration frame itself and an empty frame, on the sample game
// at 1920 x 1080 offscreen: each figure is one whole pass of the game (update, draw, present).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchFrames.h"
#include "Dialogs/SDialogGameMap.h"
#include "Display/Display.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "support/SampleGame.h"

namespace {

struct Bench {
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  SStateGame* state = nullptr;

  Bench() {
    driver = OrvaneTest::StartSampleGame(1920, 1080);
    BenchFrames::EndOnTerminate();
    SGame& g = *driver->game();
    g.saveManager.StartNewGame();
    state = g.stateGame.get();
    state->Enter(1, 0, 0, 0);
    g.preferences.mapNotificationWasShown = true;
    g.currentState = state;
    // The start program's welcome box is read first.
    for (int i = 0; i < 50 && state->IsBusy(); ++i) {
      driver->RunFrames(1);
      if (state->activeDialog == &state->messageBox) state->OnKeyDown(7);
    }
    state->events.clear();
  }
};

Bench& Get() {
  static Bench bench;
  return bench;
}

// A pass of the same game with nothing drawn.
void EmptyFrame(benchmark::State& run) {
  Display& display = *Get().driver->game()->display;
  BenchFrames::Empty(run, [&] {
    if (display.BeginFrame()) display.EndFrame();
  });
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

void ExplorationFrame(benchmark::State& run) {
  Bench& b = Get();
  b.state->activeDialog = nullptr;
  b.state->playMode = 1;
  BenchFrames::Measure(run, [&] { b.driver->RunFrames(1); });
}
BENCHMARK(ExplorationFrame)->Apply(BenchFrames::Frame);

// The region map in its full-map mode over the same place.
void GameMapFrame(benchmark::State& run) {
  Bench& b = Get();
  b.state->OpenGameMap();
  BenchFrames::Measure(run, [&] { b.driver->RunFrames(1); });
  b.state->activeDialog = nullptr;
  b.state->playMode = 1;
}
BENCHMARK(GameMapFrame)->Apply(BenchFrames::Frame);

}  // namespace
