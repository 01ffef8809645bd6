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

#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"

namespace {

struct Camp {
  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  SGame* game = nullptr;
  Display* display = nullptr;

  Camp() {
    OrvaneTools::PlayDriver::Options options;
    options.data = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";
    driver = std::make_unique<OrvaneTools::PlayDriver>(options);
    driver->Start();
    OrvaneTools::PlayScript script;
    std::string error;
    // A new game as a player starts it, the welcome read.
    if (!script.Parse("newgame\nwait 10\nkey Return\nwait 5\n", "bench", &error) ||
        !driver->Run(script, &error)) {
      std::fprintf(stderr, "bench_rest: %s\n", error.c_str());
      std::abort();
    }
    game = driver->game();
    game->preferences.fpsLimitIsEnabled = false;
    game->preferences.autosaveIsEnabled = false;
    display = game->display.get();
    display->driver->CreateCaptureSurfaces(1, 1, 3);
  }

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
  Camp& c = Get();
  for (auto _ : state) {
    if (c.display->BeginFrame()) c.display->EndFrame();
    c.Finish();
  }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

void RestFrame(benchmark::State& state) {
  Camp& c = Get();
  SStateGame& s = *c.game->stateGame;
  s.Camp();
  // The count under way: the campfire burns and no outcome is shown yet.
  c.driver->RunFrames(30);
  if (s.activeDialog != &s.restDialog) std::abort();
  for (auto _ : state) {
    c.game->Render();
    c.Finish();
  }
  state.SetLabel("hour " + std::to_string(s.restDialog.hourCount));
}
BENCHMARK(RestFrame)->Unit(benchmark::kMillisecond);

}  // namespace
