#pragma once

#include <chrono>
#include <thread>

namespace OrvaneTest {

// Far beyond what the slowest busy machine needs for anything a test waits on: only a hang reaches it,
// and then the test fails on its own, naming what it waited for, long before ctest ends it.
inline constexpr std::chrono::minutes kHangLimit{2};

// Polls `done` until it holds; false once the hang limit has passed without it.
template <class Done>
bool WaitUntil(Done done) {
  const auto limit = std::chrono::steady_clock::now() + kHangLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace OrvaneTest
