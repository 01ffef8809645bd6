#pragma once

#include <cstdint>

namespace Daxo {

// The processor time the calling thread has spent. Unlike the stopwatch it stands still while the thread
// waits, while other programs have the processor and while the process is stopped, so a budget of work
// measured on it is the same on an idle machine and on a busy one.
class ThreadClock {
 public:
  // Nanoseconds of the calling thread's processor time.
  static uint64_t GetNanoseconds();

  // Replaces the source (nullptr restores the thread's processor clock).
  using Source = uint64_t (*)();
  static void SetSource(Source source);
};

}  // namespace Daxo
