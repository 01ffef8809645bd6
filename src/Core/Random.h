#pragma once

#include <cstdint>
#include <optional>

// The game's pseudo-random generator: MT19937 with the classic linear seeding (multiplier 69069).
class Random {
 public:
  static constexpr int kStateSize = 624;

  // Unseeded: the first draw seeds from the clock.
  Random() = default;

  // Seeds from the current time in seconds, or from the process-wide override when one is set.
  void Seed();
  void SeedWith(uint32_t seed);

  // A value in 0..n-1 from one drawn word; n below 1 gives 0 and draws nothing.
  int32_t Next(int32_t n);

  // Makes every later Seed deterministic (tests); nullopt returns to the clock.
  static void SetSeedOverride(std::optional<uint32_t> seed);
  // Replaces the clock that Seed reads, in seconds since 1970 (tests); null restores the system's.
  using SecondsSource = uint32_t (*)();
  static void SetClockSource(SecondsSource source);

 private:
  uint32_t NextWord();
  void Regenerate();

  uint32_t state_[kStateSize] = {};
  int index_ = kStateSize + 1;  // past a full state: never seeded
};
