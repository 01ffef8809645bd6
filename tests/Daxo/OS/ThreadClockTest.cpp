#include "Daxo/OS/ThreadClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

using Daxo::ThreadClock;

// A thread that waits for another to work spends next to nothing of its own time, however long the
// wait: a wall clock or the whole process's time would count the other thread's work here.
TEST(ThreadClock, CountsOnlyTheCallingThreadsWork) {
  uint64_t workerSpent = 0;
  const uint64_t before = ThreadClock::GetNanoseconds();
  std::thread worker([&workerSpent] {
    const uint64_t start = ThreadClock::GetNanoseconds();
    volatile uint64_t sum = 0;
    for (uint64_t i = 0; i < 20'000'000; ++i) sum = sum + i;
    workerSpent = ThreadClock::GetNanoseconds() - start;
  });
  worker.join();
  const uint64_t waiterSpent = ThreadClock::GetNanoseconds() - before;
  EXPECT_GT(workerSpent, 0u);
  EXPECT_LT(waiterSpent, workerSpent);
}

}  // namespace
