#include <atomic>
#include <cstdint>

#include "Daxo/OS/ClockReadingLinux.h"
#include "Daxo/OS/ThreadClock.h"

namespace Daxo {

namespace {

uint64_t ReadThreadCpuNanoseconds() {
  return ReadClockNanoseconds(CLOCK_THREAD_CPUTIME_ID);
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
