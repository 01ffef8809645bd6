#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <ctime>

// How the frame benchmarks measure: wall time per frame, with the CPU of the whole process (the software
// rasteriser's threads included), and each frame as a multiple of the empty frame measured before it in
// the same run ("x_empty").
namespace BenchFrames {

inline double& EmptyFrameSeconds() {
  static double seconds = 0.0;
  return seconds;
}

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times the frames of one benchmark by the wall clock; `frame` draws and finishes one frame. The CPU
// of the calling (game) thread alone is reported per frame as "game_ms".
template <class Frame>
double TimeFrames(benchmark::State& state, Frame&& frame) {
  // One frame first, untimed: the software rasteriser compiles a program for each new state at its first
  // draw, which a run of one long frame would otherwise count.
  frame();
  const double threadStart = ThreadSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (state.iterations() == 0) return 0.0;
  const double frames = static_cast<double>(state.iterations());
  state.counters["game_ms"] = (ThreadSeconds() - threadStart) * 1e3 / frames;
  return elapsed.count() / frames;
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
