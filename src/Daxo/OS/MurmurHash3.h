#pragma once

#include <cstddef>
#include <cstdint>

namespace Daxo {

// The seed of every string-keyed map in the engine.
constexpr uint32_t kMurmurHash3Seed = 0xB0F57EE3u;

// MurmurHash3 for x86 with 32-bit output.
uint32_t MurmurHash3(const void* bytes, size_t count);

// Running state of the same hash fed in pieces; the result equals the one-shot hash of the
// concatenated pieces.
struct MurmurHash3State {
  uint32_t hash = kMurmurHash3Seed;
  uint32_t carried = 0;       // up to three bytes not yet forming a block, little-endian
  uint32_t carriedCount = 0;  // 0..3
  uint32_t totalCount = 0;    // bytes fed so far (the hash mixes in the count modulo 2^32)

  explicit MurmurHash3State(uint32_t seed = kMurmurHash3Seed) : hash(seed) {}
};

void MurmurHash3Stream(MurmurHash3State& state, const void* bytes, size_t count);
// Mixes in the tail and the total count; the state itself is left as it was.
uint32_t MurmurHash3Finish(const MurmurHash3State& state);

}  // namespace Daxo
