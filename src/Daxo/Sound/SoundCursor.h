#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Daxo {

// A bounds-checked little-endian reader over a sound file in memory. A read past the end
// yields 0 and clears ok(); callers check ok() and report the failure with their own line.
class SoundCursor {
 public:
  SoundCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t size() const { return size_; }
  size_t position() const { return position_; }
  bool ok() const { return ok_; }

  // True when count bytes lie at offset inside the buffer.
  bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

  void Seek(size_t offset) {
    if (offset > size_) {
      ok_ = false;
      offset = size_;
    }
    position_ = offset;
  }

  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  uint64_t U64() { return Take(8); }

  // Compares the next bytes with a tag ("RIFF", "OggS") and moves past them.
  bool Tag(const char* tag) {
    size_t length = std::strlen(tag);
    if (!Has(position_, length)) {
      ok_ = false;
      return false;
    }
    bool same = std::memcmp(data_ + position_, tag, length) == 0;
    position_ += length;
    return same;
  }

  // A pointer to count bytes at the position, moved past; null (and not ok) when they are not there.
  const uint8_t* Bytes(size_t count) {
    if (!Has(position_, count)) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* bytes = data_ + position_;
    position_ += count;
    return bytes;
  }

 private:
  uint64_t Take(size_t count) {
    if (!Has(position_, count)) {
      ok_ = false;
      position_ = size_;
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(data_[position_ + i]) << (8 * i);
    position_ += count;
    return value;
  }

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace Daxo
