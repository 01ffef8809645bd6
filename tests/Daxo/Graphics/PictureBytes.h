/*
 * Byte-buffer helpers shared by the picture tests: they load fixture images and write or read
 * little-endian numbers at a given offset.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace PictureTest {

using Bytes = std::vector<uint8_t>;

inline Bytes FixtureBytes(const std::string& name) {
  const std::string text = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/" + name));
  return Bytes(text.begin(), text.end());
}

// Grows the buffer with zeros when needed, so an offset equal to the size appends. Bits above the
// low 16 are dropped.
inline void Put16(Bytes& bytes, size_t offset, uint32_t value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2);
  bytes[offset] = uint8_t(value);
  bytes[offset + 1] = uint8_t(value >> 8);
}

inline void Put32(Bytes& bytes, size_t offset, uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

// Needs offset + 4 <= size; unlike the writers, it checks no bounds.
inline uint32_t Get32(const Bytes& bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
         uint32_t(bytes[offset + 3]) << 24;
}

}  // namespace PictureTest
