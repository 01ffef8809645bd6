/*
 * Turns a fuzz input into flat bytes and back.
 */
#include "support/ChunkFuzzInput.h"

#include <algorithm>

namespace OrvaneTest {

std::vector<uint8_t> ChunkFuzzInput::Encode() const {
  std::vector<uint8_t> out = {static_cast<uint8_t>(chunk), version};
  for (const std::vector<uint8_t>& record : records) {
    // The prefix has 16 bits, so a longer record is cut to 65535 bytes and prefix and payload
    // still agree.
    const size_t length = std::min<size_t>(record.size(), 0xFFFF);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.insert(out.end(), record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
  }
  return out;
}

bool ChunkFuzzInput::Decode(const uint8_t* data, size_t size, ChunkFuzzInput& input) {
  if (size < 2) return false;
  input.chunk = static_cast<WorldChunk>(data[0]);
  input.version = data[1];
  input.records.clear();
  size_t at = 2;
  // A single leftover byte cannot hold a length and is ignored.
  while (at + 2 <= size) {
    size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    // A prefix of 10 with 3 bytes left yields a 3-byte record.
    length = std::min(length, size - at);
    input.records.emplace_back(data + at, data + at + length);
    at += length;
  }
  return true;
}

}  // namespace OrvaneTest
