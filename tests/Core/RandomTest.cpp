#include "Core/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Random::SetSeedOverride(std::nullopt);
    Random::SetClockSource(nullptr);
  }
};

// The standard library's MT19937 loaded with the state of the linear seeding.
std::mt19937 ReferenceFor(uint32_t seed) {
  std::stringstream words;
  uint32_t word = seed;
  for (int i = 0; i < 624; ++i) {
    words << word << ' ';
    word *= 69069u;
  }
  std::mt19937 reference;
  words >> reference;
  return reference;
}

TEST_F(RandomTest, KnownVector) {
  Random random;
  random.SeedWith(1);
  EXPECT_EQ(random.Next(1000), 982);
  EXPECT_EQ(random.Next(1000), 786);
  EXPECT_EQ(random.Next(1000), 607);

  std::mt19937 reference = ReferenceFor(1);
  EXPECT_EQ(reference(), 3796174982u);
  EXPECT_EQ(reference(), 4182529786u);
  EXPECT_EQ(reference(), 2180050607u);
}

// Past three regenerations: the first draw, the 625th and the 1249th.
TEST_F(RandomTest, MatchesTheReferenceGeneratorAcrossRegenerations) {
  for (uint32_t seed : {1u, 4357u, 0x5F3759DFu, 0xFFFFFFFFu}) {
    Random random;
    random.SeedWith(seed);
    std::mt19937 reference = ReferenceFor(seed);
    const int32_t ranges[] = {INT32_MAX, 1000, 7, 2, 65536};
    for (int draw = 1; draw <= 1300; ++draw) {
      const int32_t n = ranges[draw % 5];
      const uint32_t word = static_cast<uint32_t>(reference());
      ASSERT_EQ(random.Next(n), static_cast<int32_t>(word % static_cast<uint32_t>(n)))
          << "seed " << seed << " draw " << draw;
    }
  }
}

TEST_F(RandomTest, EmptyRangesDrawNothingAndOneDraws) {
  Random random;
  Random twin;
  random.SeedWith(42);
  twin.SeedWith(42);
  for (int32_t n : {0, -1, -1000, INT32_MIN}) EXPECT_EQ(random.Next(n), 0) << n;
  EXPECT_EQ(random.Next(1000), twin.Next(1000));

  for (int i = 0; i < 5; ++i) EXPECT_EQ(random.Next(1), 0);
  for (int i = 0; i < 5; ++i) twin.Next(1000);
  EXPECT_EQ(random.Next(1000), twin.Next(1000));
}

TEST_F(RandomTest, SeedUsesTheOverride) {
  Random::SetSeedOverride(1);
  Random seeded;
  seeded.Seed();
  EXPECT_EQ(seeded.Next(1000), 982);
  // A generator drawn from before any seeding seeds itself first.
  Random unseeded;
  EXPECT_EQ(unseeded.Next(1000), 982);
  EXPECT_EQ(unseeded.Next(1000), 786);
}

uint32_t startSeconds = 0;
uint32_t StartClock() {
  return startSeconds;
}

// The first draws of a generator, to compare seeds by.
std::vector<int32_t> Draws(Random& random) {
  std::vector<int32_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.Next(1000000));
  return draws;
}

TEST_F(RandomTest, ClockSeedIsTheStartTimeInSeconds) {
  Random::SetClockSource(&StartClock);
  std::vector<int32_t> runs[2];
  for (int i = 0; i < 2; ++i) {
    startSeconds = 1700000000u + static_cast<uint32_t>(i);
    Random clocked;
    clocked.Seed();
    Random fixed;
    fixed.SeedWith(startSeconds);
    runs[i] = Draws(clocked);
    EXPECT_EQ(runs[i], Draws(fixed));
  }
  EXPECT_NE(runs[0], runs[1]) << "two start times a second apart give two games";
  Random::SetClockSource(nullptr);

  // The system clock: the seed is the time of the call, within the second it took. Read on the clock
  // the game reads: std::time may run a tick behind it across a second's turn.
  const auto now = [] {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
  };
  const uint32_t before = now();
  Random clocked;
  clocked.Seed();
  const std::vector<int32_t> draws = Draws(clocked);
  const uint32_t after = now();
  bool matched = false;
  for (uint32_t t = before; t <= after && !matched; ++t) {
    Random fixed;
    fixed.SeedWith(t);
    matched = Draws(fixed) == draws;
  }
  EXPECT_TRUE(matched);
}

}  // namespace
