/*
 * A Mersenne Twister generator that renews its state in one batch and hands it out word by word.
 * Seed takes the override if one is set, otherwise the clock, and SeedWith spreads that number
 * over the state. NextWord regenerates once the batch is used up and mixes the bits of each word;
 * Next reduces a word to a range.
 */
#include "Core/Random.h"

#include <atomic>
#include <chrono>

namespace {

constexpr int kShift = 397;
constexpr uint32_t kTwist[2] = {0, 0x9908B0DFu};
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;

// Set and read from any thread; the generators themselves stay on one thread.
std::atomic<bool> hasSeedOverride{false};
std::atomic<uint32_t> seedOverride{0};

uint32_t SystemSeconds() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return static_cast<uint32_t>(seconds.count());
}

std::atomic<Random::SecondsSource> clockSource{&SystemSeconds};

}  // namespace

void Random::SetClockSource(SecondsSource source) {
  clockSource = source != nullptr ? source : &SystemSeconds;
}

void Random::SetSeedOverride(std::optional<uint32_t> seed) {
  // Stored before the flag, so a first override is complete when another thread sees the flag set.
  seedOverride = seed.value_or(0);
  hasSeedOverride = seed.has_value();
}

void Random::Seed() {
  if (hasSeedOverride) {
    SeedWith(seedOverride);
    return;
  }
  SeedWith(clockSource.load()());
}

void Random::SeedWith(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kStateSize; ++i) state_[i] = state_[i - 1] * 69069u;
  index_ = kStateSize;  // the first draw regenerates
}

void Random::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    const uint32_t y = (state_[i] & kUpperBit) | (state_[(i + 1) % kStateSize] & kLowerBits);
    // Works in place: later entries read ones already renewed, so the loop must run upwards.
    state_[i] = state_[(i + kShift) % kStateSize] ^ (y >> 1) ^ kTwist[y & 1];
  }
  index_ = 0;
}

uint32_t Random::NextWord() {
  // An unseeded generator would otherwise twist an all-zero state and give zeros forever.
  if (index_ > kStateSize) Seed();
  if (index_ >= kStateSize) Regenerate();
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

int32_t Random::Next(int32_t n) {
  // Returns without drawing, so the sequence does not advance. Otherwise, with n = 6, a word of 20
  // gives 2.
  if (n < 1) return 0;
  return static_cast<int32_t>(NextWord() % static_cast<uint32_t>(n));
}
