#include "Daxo/OS/ScopedLock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ScopedLock, ExcludesOtherThreadsAndNestsOnTheOwningOne) {
  Daxo::Mutex mutex;
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      Daxo::ScopedLock outer(&mutex);
      Daxo::ScopedLock inner(&mutex);  // a critical section may be entered again by its owner
      ++counter;
    }
  };
  std::thread other(work);
  work();
  other.join();
  EXPECT_EQ(counter, 20000);
}

}  // namespace
