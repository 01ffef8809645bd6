/*
 * Serves processor time and passing time through two replaceable function pointers. Each reading
 * loads its pointer atomically and then calls it, so a source can be exchanged while other threads
 * read.
 */
#include <atomic>
#include <cstdint>

#include "Daxo/OS/ClockReadingLinux.h"
#include "Daxo/OS/ThreadClock.h"

namespace Daxo {

namespace {

uint64_t ReadThreadCpuNanoseconds() {
  return ReadClockNanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

uint64_t ReadMonotonicNanoseconds() {
  return ReadClockNanoseconds(CLOCK_MONOTONIC);
}

// Constant-initialised, so they are usable from any static initialiser.
constinit std::atomic<ThreadClock::Source> threadClockSource{&ReadThreadCpuNanoseconds};
constinit std::atomic<ThreadClock::Source> passingClockSource{&ReadMonotonicNanoseconds};

}  // namespace

uint64_t ThreadClock::GetNanoseconds() {
  return threadClockSource.load()();
}

uint64_t ThreadClock::GetPassingNanoseconds() {
  return passingClockSource.load()();
}

// Null becomes the default here, so the getter can call whatever it loads without a test.
void ThreadClock::SetSource(Source source) {
  threadClockSource = source != nullptr ? source : &ReadThreadCpuNanoseconds;
}

void ThreadClock::SetPassingSource(Source source) {
  passingClockSource = source != nullptr ? source : &ReadMonotonicNanoseconds;
}

}  // namespace Daxo
