// A frame of a night's camp at 1920 x 1080 on the sample world, through the OpenGL driver offscreen:
// the rest dialog's full-screen background, its frames, the campfire's animation and the texts, as
// SGame::Render draws them while the hours count. EmptyFrame is a frame of the same game with nothing
// drawn. Every frame ends with a 1 x 1 capture read, which waits for the GL to finish, so the figures
// are whole frames; compare RestFrame with EmptyFrame.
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
#include "States/SStateGame.h"

namespace {

struct Camp : BenchGame {
  Camp() : BenchGame("bench_rest") { game->preferences.autosaveIsEnabled = false; }

  void Finish() {
    CaptureLock lock{};
    display->driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    display->driver->UnlockCapture();
  }
};

Camp& Get() {
  static Camp camp;
  return camp;
}

void EmptyFrame(benchmark::State& state) {
  Get().EmptyFrames(state);
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

void RestFrame(benchmark::State& state) {
  Camp& c = Get();
  SStateGame& s = *c.game->stateGame;
  s.Camp();
  // The count under way: the campfire burns and no outcome is shown yet.
  c.driver->RunFrames(30);
  if (s.activeDialog != &s.restDialog) std::abort();
  BenchFrames::Measure(state, [&] {
    c.game->Render();
    c.Finish();
  });
  state.SetLabel("hour " + std::to_string(s.restDialog.hourCount));
}
BENCHMARK(RestFrame)->Apply(BenchFrames::Frame);

}  // namespace
