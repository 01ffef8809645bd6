// The whole frame the game draws while exploring the sample world at 1920 x 1080, through the OpenGL
// driver offscreen: the view, the side panel and the automap, as SGame::Render draws them. EmptyFrame
// is a frame of the same game with nothing drawn. Every frame ends with a 1 x 1 capture read, which
// waits for the GL to finish, so the figures are whole frames; compare each with EmptyFrame. Times are
// wall times; the CPU column is the whole process's, the software rasteriser's threads included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchFrames.h"
#include "BenchGame.h"
#include "Display/Display.h"
#include "Display/Driver/DisplayDriver.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"

namespace {

struct Exploration : BenchGame {
  Exploration() : BenchGame("bench_view_exploration") {}

  // Puts the player on a map cell with a facing code (0 north .. 3 east) and lets the move settle.
  void GoTo(const char* mapName, int32_t x, int32_t y, int32_t facingCode, int32_t turned) {
    SStateGame& s = *game->stateGame;
    SDungeonMap* target = game->currentWorld->FindMap(mapName);
    if (target == nullptr) std::abort();
    // The old window's cell may lie outside the new map: load it on the target cell.
    if (s.map != target) s.MoveToMapPosition(game->currentWorld, target, x, y, facingCode, 0);
    s.MoveToPosition(x, y);
    s.facing = (facingCode & 3) * 90;
    s.viewRefreshRequest = true;
    driver->RunFrames(20);
    // Halfway through a turn the view stands between two facings.
    s.facing = (s.facing + turned) % 360;
  }

  void Finish() {
    CaptureLock lock{};
    display->driver->LockCapture(&lock, 0, 0, 1, 1);
    benchmark::DoNotOptimize(lock.pixels);
    display->driver->UnlockCapture();
  }
};

Exploration& Get() {
  static Exploration exploration;
  return exploration;
}

void EmptyFrame(benchmark::State& state) {
  Get().EmptyFrames(state);
}
BENCHMARK(EmptyFrame)->Apply(BenchFrames::Frame);

void ExplorationFrame(benchmark::State& state) {
  Exploration& e = Get();
  struct Spot {
    const char* map;
    int32_t x;
    int32_t y;
    int32_t facingCode;
    int32_t turned;
    const char* label;
  };
  static const Spot spots[] = {
      {"base_s0804", 10, 16, 0, 0, "village road looking at the square"},
      {"base_d1", 2, 3, 0, 0, "dungeon start room"},
      {"base_d1", 5, 3, 3, 0, "dungeon room looking at the door"},
      {"base_d1", 19, 4, 0, 0, "den with the wolf and the chest"},
      {"base_d1", 2, 3, 0, 45, "dungeon start room mid-turn"},
      {"base_yewcrypt", 4, 4, 0, 0, "torch-lit crypt hall with the wolf and the goods"},
  };
  const Spot& spot = spots[state.range(0)];
  e.GoTo(spot.map, spot.x, spot.y, spot.facingCode, spot.turned);
  BenchFrames::Measure(state, [&] {
    e.game->Render();
    e.Finish();
  });
  state.SetLabel(std::string(spot.label) + ", " + std::to_string(e.display->view.drawList.polygons.size()) +
                 " polygons");
}
BENCHMARK(ExplorationFrame)
    ->ArgName("spot")
    ->DenseRange(0, 5)
    ->Apply(BenchFrames::Frame)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
