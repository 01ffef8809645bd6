/*
 * Keeps a 64-bit millisecond count by adding up differences of a 32-bit source, and times
 * stopwatches from a separate nanosecond source. The millisecond state changes under one lock; the
 * tick source, scale and sleep function are atomics read without it. A static object starts the
 * clock before main and releases it at exit.
 */
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/ClockReadingLinux.h"
#include "Daxo/OS/Counter.h"

namespace Daxo {

namespace {

uint64_t ReadMonotonicNanoseconds() {
  return ReadClockNanoseconds(CLOCK_MONOTONIC);
}

// Wraps after 49.7 days like any 32-bit millisecond timer; the accumulator carries on.
uint32_t ReadMonotonicMilliseconds() {
  return static_cast<uint32_t>(ReadMonotonicNanoseconds() / 1000000u);
}

void SleepMilliseconds(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct ClockState {
  std::mutex lock;
  // The lock also guards the three fields below. The time source is called with it held, so a
  // source must not call back into GetMilliseconds or SetTimeSource.
  int referenceCount = 0;  // guarded by lock
  uint64_t accumulated = 0;
  uint32_t lastReading = 0;
  Counter::TimeSource timeSource = &ReadMonotonicMilliseconds;
  // Nanosecond ticks: the stopwatch scale is 10^9 over 10^9.
  std::atomic<uint32_t> scaleNumerator{0};
  // Both scales are zero until InitializeClock runs, and a Counter copies them when built, so the
  // clock must be set up first.
  std::atomic<uint32_t> scaleDenominator{0};
  std::atomic<Counter::TickSource> tickSource{&ReadMonotonicNanoseconds};
  std::atomic<Counter::SleepFunction> sleepFunction{&SleepMilliseconds};
};

// Constant-initialised, so it is usable from any static initialiser and after the teardown.
constinit ClockState clockState;

ClockState& State() {
  return clockState;
}

// Set up before the program entry, torn down at exit.
struct ClockLifetime {
  ClockLifetime() { Counter::InitializeClock(); }
  ~ClockLifetime() { Counter::ShutdownClock(); }
} clockLifetime;

}  // namespace

void Counter::InitializeClock() {
  ClockState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.referenceCount++ != 0) return;
  timespec resolution{};
  if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) FATAL_ERROR("Daxo/OS/CounterLinux", 16);
  state.accumulated = 0;
  state.lastReading = state.timeSource();
  state.scaleNumerator = 1000000000u;
  state.scaleDenominator = 1000000000u;
}

void Counter::ShutdownClock() {
  ClockState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // Only the count drops; the sources and scale stay, so readings still work afterwards.
  if (state.referenceCount > 0) --state.referenceCount;
}

uint64_t Counter::GetMilliseconds() {
  ClockState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  const uint32_t reading = state.timeSource();
  // Unsigned subtraction survives one wrap: from 4294967290 to 4 it adds 10. Two calls must
  // therefore lie less than a full 32-bit turn apart.
  state.accumulated += static_cast<uint32_t>(reading - state.lastReading);
  state.lastReading = reading;
  return state.accumulated;
}

void Counter::SetTimeSource(TimeSource source) {
  ClockState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.timeSource = source != nullptr ? source : &ReadMonotonicMilliseconds;
  // Without this the next call would add the gap between two unrelated clocks.
  state.lastReading = state.timeSource();
}

void Counter::SetTickSource(TickSource source) {
  State().tickSource = source != nullptr ? source : &ReadMonotonicNanoseconds;
}

void Counter::Sleep(uint32_t milliseconds) {
  State().sleepFunction.load()(milliseconds);
}

void Counter::SetSleepFunction(SleepFunction function) {
  State().sleepFunction = function != nullptr ? function : &SleepMilliseconds;
}

Counter::Counter()
    : scaleNumerator_(State().scaleNumerator),
      scaleDenominator_(State().scaleDenominator),
      startStamp_(State().tickSource.load()()) {}

void Counter::Start() {
  startStamp_ = State().tickSource.load()();
}

double Counter::GetElapsedSeconds() const {
  const int64_t ticks = static_cast<int64_t>(State().tickSource.load()() - startStamp_);
  // The product is formed in double: ten seconds are 10^10 ticks, and times 10^9 that would
  // overflow a signed 64-bit integer.
  return static_cast<double>(ticks) * scaleNumerator_ / scaleDenominator_ * 1e-9;
}

}  // namespace Daxo
