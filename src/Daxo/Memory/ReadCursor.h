#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Daxo {

// Reads little-endian values from a byte range and never past its end: every read answers false
// when the range holds too few bytes, and then leaves the position where it was.
class ReadCursor {
 public:
  ReadCursor(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return size_ - position_; }

  bool Skip(size_t count) {
    if (count > Remaining()) return false;
    position_ += count;
    return true;
  }
  bool ReadBytes(void* out, size_t count) {
    if (count > Remaining()) return false;
    if (count) std::memcpy(out, data_ + position_, count);
    position_ += count;
    return true;
  }
  // Points at the next count bytes without copying them.
  bool View(const uint8_t*& out, size_t count) {
    if (count > Remaining()) return false;
    out = data_ + position_;
    position_ += count;
    return true;
  }
  bool ReadU8(uint8_t& value) { return ReadBytes(&value, 1); }
  bool ReadU16(uint16_t& value) {
    uint8_t b[2];
    if (!ReadBytes(b, 2)) return false;
    value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool ReadU32(uint32_t& value) {
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return false;
    value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace Daxo
