#pragma once

#include <cstdint>

namespace Daxo {

// The processor time the calling thread has spent. Unlike the stopwatch it stands still while the thread
// waits, while other programs have the processor and while the process is stopped, so a budget of work
// measured on it is the same on an idle machine and on a busy one.
class ThreadClock {
 public:
  // Nanoseconds of the calling thread's processor time: a system call, dear in a loop.
  static uint64_t GetNanoseconds();
  // Nanoseconds of the time that passes (the monotonic clock, mostly read without a system call). The thread
  // spends no more processor time than passes: a budget on GetNanoseconds cannot run out before as much
  // time has passed, since its last reading, as it had left then.
  static uint64_t GetPassingNanoseconds();

  // Replace the sources (nullptr restores the system's). A replaced processor clock needs a passing
  // clock that runs at least as fast.
  using Source = uint64_t (*)();
  static void SetSource(Source source);
  static void SetPassingSource(Source source);
};

}  // namespace Daxo
