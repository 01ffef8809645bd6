#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>

// How the frame benchmarks measure: wall time per frame, with the CPU of the whole process (the software
// rasteriser's threads included), and each frame as a multiple of the empty frame measured before it in
// the same run ("x_empty").
namespace BenchFrames {

inline double& EmptyFrameSeconds() {
  static double seconds = 0.0;
  return seconds;
}

// Times the frames of one benchmark by the wall clock; `frame` draws and finishes one frame.
template <class Frame>
double TimeFrames(benchmark::State& state, Frame&& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return state.iterations() > 0 ? elapsed.count() / static_cast<double>(state.iterations()) : 0.0;
}

template <class Frame>
void Empty(benchmark::State& state, Frame&& frame) {
  EmptyFrameSeconds() = TimeFrames(state, frame);
}

template <class Frame>
void Measure(benchmark::State& state, Frame&& frame) {
  const double seconds = TimeFrames(state, frame);
  if (EmptyFrameSeconds() > 0.0) state.counters["x_empty"] = seconds / EmptyFrameSeconds();
}

// The settings every frame benchmark registers with.
inline void Frame(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

// The window's library turns SIGTERM into a quit request that a benchmark loop never reads: a
// benchmark ends on it at once instead.
inline void EndOnTerminate() {
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace BenchFrames
