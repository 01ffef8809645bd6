/*
 * Checks the millisecond clock, the stopwatch and the sleep call of Counter against replaceable
 * sources. The clock adds up the differences between 32-bit source readings into a 64-bit total,
 * so the cases compare it with an earlier reading instead of expecting absolute values. The
 * stopwatch subtracts a start stamp from a nanosecond source. Sources are set for the whole
 * program, so the fixture puts the defaults back after each test.
 */
#include "Daxo/OS/Counter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Daxo::Counter;

// Atomic because four threads advance it at once in the concurrency test.
std::atomic<uint32_t> fakeMilliseconds{0};
uint32_t ReadFakeMilliseconds() {
  return fakeMilliseconds.load();
}

// Every reading is one millisecond later than the one before.
uint32_t ReadTickingMilliseconds() {
  // fetch_add returns the value before the addition, so no two threads are given the same reading.
  return fakeMilliseconds.fetch_add(1);
}

std::atomic<uint64_t> fakeNanoseconds{0};
uint64_t ReadFakeNanoseconds() {
  return fakeNanoseconds.load();
}

class Clock : public ::testing::Test {
 protected:
  // Null selects the default again; without this a later test would read a frozen fake clock.
  void TearDown() override {
    Counter::SetTimeSource(nullptr);
    Counter::SetTickSource(nullptr);
    Counter::SetSleepFunction(nullptr);
  }
};

TEST_F(Clock, KeepsCountingAcrossTheSourceWrap) {
  fakeMilliseconds = 0xFFFFFFF0u;
  Counter::SetTimeSource(&ReadFakeMilliseconds);
  const uint64_t before = Counter::GetMilliseconds();
  // 0x10 steps lead up to the wrap and 0x10 more follow it, which gives 0x20 milliseconds.
  fakeMilliseconds = 0x10u;
  EXPECT_EQ(Counter::GetMilliseconds() - before, 0x20u);
  fakeMilliseconds = 0x7FFFFFFFu;
  // The second jump, 0x7FFFFFFF - 0x10 = 0x7FFFFFEF, lies just below half the 32-bit range and
  // still counts as forward.
  EXPECT_EQ(Counter::GetMilliseconds() - before, 0x20u + 0x7FFFFFEFu);
}

uint32_t ReadFarMilliseconds() {
  return 0x80000000u;
}

TEST_F(Clock, SwitchingTheSourceAddsNoTime) {
  fakeMilliseconds = 1000;
  Counter::SetTimeSource(&ReadFakeMilliseconds);
  const uint64_t before = Counter::GetMilliseconds();
  Counter::SetTimeSource(&ReadFarMilliseconds);  // far from the other source's reading
  EXPECT_EQ(Counter::GetMilliseconds(), before);
  Counter::SetTimeSource(&ReadFakeMilliseconds);
  // Changed only after the switch, which took 1000 as its starting point, so 3 milliseconds are
  // added.
  fakeMilliseconds = 1003;
  EXPECT_EQ(Counter::GetMilliseconds(), before + 3);
}

TEST_F(Clock, RealReadingsNeverDecrease) {
  uint64_t previous = Counter::GetMilliseconds();
  for (int i = 0; i < 1000; ++i) {
    const uint64_t now = Counter::GetMilliseconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST_F(Clock, ConcurrentReadersNeverAddAnIntervalTwice) {
  // 65536 readings are left before the wrap and 200001 are made.
  fakeMilliseconds = 0xFFFF0000u;  // the wrap falls inside the run
  Counter::SetTimeSource(&ReadTickingMilliseconds);
  const uint64_t before = Counter::GetMilliseconds();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 50000; ++i) Counter::GetMilliseconds();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // This reading advances the source too and is the extra one in the sum below.
  const uint64_t after = Counter::GetMilliseconds();
  // Each reading advanced the source by one: the clock must have moved by exactly the readings.
  EXPECT_EQ(after - before, 4u * 50000u + 1u);
}

// Set-up and shutdown calls nest, so the inner pair resets nothing: the source goes from 1000 to
// 1500 and then 1503, and the clock shows 500 and then 503 more.
TEST_F(Clock, NestedSetUpChangesNothing) {
  fakeMilliseconds = 1000;
  Counter::SetTimeSource(&ReadFakeMilliseconds);
  const uint64_t before = Counter::GetMilliseconds();
  fakeMilliseconds = 1500;
  Counter::InitializeClock();  // not the first: keeps the accumulated time
  EXPECT_EQ(Counter::GetMilliseconds(), before + 500);
  Counter::ShutdownClock();  // not the last: the clock stays up
  fakeMilliseconds = 1503;
  EXPECT_EQ(Counter::GetMilliseconds(), before + 503);
}

TEST_F(Clock, StopwatchMeasuresFromItsStartStamp) {
  // Above 32 bits, so a stamp cut to that width would show up as a wrong result.
  fakeNanoseconds = 5000000000u;
  Counter::SetTickSource(&ReadFakeNanoseconds);
  // The constructor already takes a start stamp, hence zero elapsed seconds without a call to
  // Start.
  Counter counter;
  EXPECT_EQ(counter.GetElapsedSeconds(), 0.0);
  fakeNanoseconds += 1500000000u;
  EXPECT_DOUBLE_EQ(counter.GetElapsedSeconds(), 1.5);
  // Takes a new stamp: the next reading is 0.016 and not 1.516.
  counter.Start();
  fakeNanoseconds += 16000000u;
  EXPECT_DOUBLE_EQ(counter.GetElapsedSeconds(), 0.016);
}

// RecordSleep is a plain function and cannot capture, so its record lives outside the test, which
// clears it first.
std::vector<uint32_t> sleeps;
void RecordSleep(uint32_t milliseconds) {
  sleeps.push_back(milliseconds);
}

TEST_F(Clock, SleepGoesThroughTheReplaceableFunction) {
  sleeps.clear();
  Counter::SetSleepFunction(&RecordSleep);
  Counter::Sleep(16);
  // A sleep of zero is passed on as well, not skipped.
  Counter::Sleep(0);
  EXPECT_EQ(sleeps, (std::vector<uint32_t>{16, 0}));
}

}  // namespace
