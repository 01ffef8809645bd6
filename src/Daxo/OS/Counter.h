#pragma once

#include <cstdint>

namespace Daxo {

// The process-wide millisecond clock (64-bit, any thread) and a high-resolution stopwatch.
class Counter {
 public:
  // Run by a static initialiser and at exit; nested calls are counted and only the outermost act.
  static void InitializeClock();
  static void ShutdownClock();

  // Milliseconds since the set-up. The 32-bit source is read under a lock and only its difference
  // since the previous reading is added, so the result keeps counting across the source's wrap.
  static uint64_t GetMilliseconds();

  // Replaces the 32-bit millisecond source (nullptr restores the monotonic clock). The switch adds
  // no time: the new source's current reading becomes the last reading.
  using TimeSource = uint32_t (*)();
  static void SetTimeSource(TimeSource source);

  // Replaces the stopwatch's nanosecond source (nullptr restores the monotonic clock).
  using TickSource = uint64_t (*)();
  static void SetTickSource(TickSource source);

  // The frame limiter's sleep; replaceable so that tests never wait.
  using SleepFunction = void (*)(uint32_t milliseconds);
  static void Sleep(uint32_t milliseconds);
  static void SetSleepFunction(SleepFunction function);

  // Takes the start stamp.
  Counter();
  // Takes the start stamp anew.
  void Start();
  double GetElapsedSeconds() const;

 private:
  uint32_t scaleNumerator_;
  uint32_t scaleDenominator_;
  uint64_t startStamp_;
};

}  // namespace Daxo
