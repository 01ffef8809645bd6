#include <time.h>

#include <atomic>
#include <cstdint>

#include "Daxo/OS/ThreadClock.h"

namespace Daxo {

namespace {

uint64_t ReadThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// Constant-initialised, so it is usable from any static initialiser.
constinit std::atomic<ThreadClock::Source> threadClockSource{&ReadThreadCpuNanoseconds};

}  // namespace

uint64_t ThreadClock::GetNanoseconds() {
  return threadClockSource.load()();
}

void ThreadClock::SetSource(Source source) {
  threadClockSource = source != nullptr ? source : &ReadThreadCpuNanoseconds;
}

}  // namespace Daxo
