// Rebuilding every first-person view record of the map window, as a window load or passing hours
// do, on the sample world at the largest draw distance (21 cells: a window of 63 x 63 cells).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SGame.h"
#include "States/SStateGame.h"

namespace {

BenchGame& Get() {
  static BenchGame game("bench_view_records", 21);
  return game;
}

void InvalidateView(benchmark::State& state) {
  BenchGame& b = Get();
  SStateGame& s = *b.game->stateGame;
  struct Spot {
    const char* map;
    int32_t x;
    int32_t y;
    const char* label;
  };
  static const Spot spots[] = {{"base_s0804", 10, 16, "village road"},
                               {"base_d1", 2, 3, "dungeon start room"}};
  const Spot& spot = spots[state.range(0)];
  SDungeonMap* target = b.game->currentWorld->FindMap(spot.map);
  if (target == nullptr) std::abort();
  if (s.map != target) s.MoveToMapPosition(b.game->currentWorld, target, spot.x, spot.y, 0, 0);
  s.MoveToPosition(spot.x, spot.y);
  b.driver->RunFrames(5);
  for (auto _ : state) {
    s.InvalidateView();
    benchmark::DoNotOptimize(s.viewCells.data());
  }
  state.SetLabel(std::string(spot.label) + ", r = " + std::to_string(s.radius) + ", " +
                 std::to_string(s.centrePool.used.size()) + " centre and " +
                 std::to_string(s.sidePool.used.size()) + " side records");
}
BENCHMARK(InvalidateView)->ArgName("spot")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
