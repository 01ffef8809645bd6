#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/WorldChunkOrder.h"

namespace OrvaneTest {

// The input of the chunk-reader fuzz target: the chunk whose reader runs (a WorldChunk value), the
// world version, then the records from 4000 on, each as a u16 length (little-endian) and its bytes.
struct ChunkFuzzInput {
  WorldChunk chunk = WorldChunk::kCount;
  uint8_t version = 0;
  std::vector<std::vector<uint8_t>> records;

  std::vector<uint8_t> Encode() const;
  // False when the input is too short for its chunk and version; a record cut short keeps what
  // there is.
  static bool Decode(const uint8_t* data, size_t size, ChunkFuzzInput& input);
};

}  // namespace OrvaneTest
