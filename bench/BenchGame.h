#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchFrames.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SGame.h"
#include "common/PlayDriver.h"
#include "common/PlayScript.h"

// The sample game as the game-screen benchmarks draw it: a new game started as a player starts it
// (the welcome read), the frame limit off, and a 1 x 1 capture surface. Finish ends a frame with a
// capture read, which waits for the GL to finish, so that a figure is a whole frame.
class BenchGame {
 public:
  // A draw distance of 0 keeps the game's default.
  explicit BenchGame(const char* benchName, int32_t drawDistance = 0) {
    OrvaneTools::PlayDriver::Options options;
    options.data = std::string(ORVANE_BINARY_DIR) + "/sampledata-out";
    options.drawDistance = drawDistance;
    driver = std::make_unique<OrvaneTools::PlayDriver>(options);
    driver->Start();
    OrvaneTools::PlayScript script;
    std::string error;
    if (!script.Parse("newgame\nwait 10\nkey Return\nwait 5\n", "bench", &error) ||
        !driver->Run(script, &error)) {
      std::fprintf(stderr, "%s: %s\n", benchName, error.c_str());
      std::abort();
    }
    game = driver->game();
    game->preferences.fpsLimitIsEnabled = false;
    display = game->display.get();
    display->driver->CreateCaptureSurfaces(1, 1, 3);
    BenchFrames::EndOnTerminate();
  }

  void Finish() {
    CaptureLock lock{};
    display->driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    display->driver->UnlockCapture();
  }

  // A frame of the same game with nothing drawn: the figure every other frame is compared with.
  void EmptyFrames(benchmark::State& state) {
    BenchFrames::Empty(state, [&] {
      if (display->BeginFrame()) display->EndFrame();
      Finish();
    });
  }

  std::unique_ptr<OrvaneTools::PlayDriver> driver;
  SGame* game = nullptr;
  Display* display = nullptr;
};
