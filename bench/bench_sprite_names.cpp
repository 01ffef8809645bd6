// The two lookups the view makes by picture name for each sprite and decoration of a frame: a
// hanging decoration and a sprite's scale, for a name in the tables and one that is not.
#include <benchmark/benchmark.h>

#include "Display/View/HangingSprites.h"
#include "Display/View/SpriteScaleFactors.h"

namespace {

const char* const kSpriteNames[] = {"bres_ropelong", "bres_flower06red"};

void HangingDecoration(benchmark::State& state) {
  const char* name = kSpriteNames[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(HangingSprites::Contains(name));
}
BENCHMARK(HangingDecoration)->ArgName("missing")->DenseRange(0, 1);

void SpriteScale(benchmark::State& state) {
  const char* name = kSpriteNames[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(SpriteScaleFactors::Lookup(name));
}
BENCHMARK(SpriteScale)->ArgName("missing")->DenseRange(0, 1);

}  // namespace
