/*
 * Computes a 32-bit hash in one go or piece by piece; the one-shot call is simply a single piece.
 * Four-byte blocks are mixed as they fill, and up to three left-over bytes wait in the state for
 * the next piece or the finish.
 */
#include "Daxo/OS/MurmurHash3.h"

namespace Daxo {

namespace {

constexpr uint32_t kC1 = 0xCC9E2D51u;
constexpr uint32_t kC2 = 0x1B873593u;

// Needs bits in 1..31; 0 would shift by the full width of 32, which is undefined.
uint32_t RotateLeft(uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

uint32_t ScrambleBlock(uint32_t block) {
  block *= kC1;
  block = RotateLeft(block, 15);
  return block * kC2;
}

uint32_t MixBlock(uint32_t hash, uint32_t block) {
  hash ^= ScrambleBlock(block);
  hash = RotateLeft(hash, 13);
  return hash * 5 + 0xE6546B64u;
}

uint32_t FinalMix(uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash;
}

// Assembled bytewise, so p needs no alignment and the host's byte order does not matter: 01 02 03
// 04 gives 0x04030201.
uint32_t ReadLittleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint32_t MurmurHash3(const void* bytes, size_t count) {
  MurmurHash3State state;
  MurmurHash3Stream(state, bytes, count);
  return MurmurHash3Finish(state);
}

void MurmurHash3Stream(MurmurHash3State& state, const void* bytes, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  state.totalCount += static_cast<uint32_t>(count);
  // Complete a block begun by an earlier piece first.
  while (count > 0 && state.carriedCount != 0) {
    state.carried |= uint32_t{*p++} << (8 * state.carriedCount);
    --count;
    if (++state.carriedCount == 4) {
      state.hash = MixBlock(state.hash, state.carried);
      state.carried = 0;
      state.carriedCount = 0;
    }
  }
  for (; count >= 4; count -= 4, p += 4) state.hash = MixBlock(state.hash, ReadLittleEndian32(p));
  // Six bytes fed to a fresh state leave two here, at shifts 0 and 8, and carriedCount at 2.
  for (; count > 0; --count) state.carried |= uint32_t{*p++} << (8 * state.carriedCount++);
}

uint32_t MurmurHash3Finish(const MurmurHash3State& state) {
  uint32_t hash = state.hash;
  if (state.carriedCount != 0) hash ^= ScrambleBlock(state.carried);
  hash ^= state.totalCount;
  return FinalMix(hash);
}

}  // namespace Daxo
