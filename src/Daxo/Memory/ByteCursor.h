#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Daxo {

// A bounds-checked little-endian reader over bytes that someone else owns. Every read past the end
// calls the owner's failure action, which must not return (it throws the reader's error or reports).
class ByteCursor {
 public:
  using FailAction = void (*)();

  ByteCursor(const uint8_t* data, size_t size, FailAction fail) : data_(data), size_(size), fail_(fail) {}

  size_t Offset() const { return offset_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - offset_; }
  bool HasBytes(uint64_t count) const { return count <= Remaining(); }

  void Seek(uint64_t offset) {
    if (offset > size_) Fail();
    offset_ = static_cast<size_t>(offset);
  }
  void Skip(uint64_t count) {
    Need(count);
    offset_ += static_cast<size_t>(count);
  }

  // Fails unless `count` more bytes are there; the caller checks a size before allocating for it.
  void Need(uint64_t count) const {
    if (!HasBytes(count)) Fail();
  }

  const uint8_t* Bytes(uint64_t count) {
    Need(count);
    const uint8_t* start = data_ + offset_;
    offset_ += static_cast<size_t>(count);
    return start;
  }

  uint8_t U8() { return *Bytes(1); }
  uint16_t U16() {
    const uint8_t* p = Bytes(2);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  uint32_t U32() {
    const uint8_t* p = Bytes(4);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }

  // Reads at an absolute offset without moving the cursor.
  uint16_t U16At(uint64_t offset) const {
    ByteCursor at(*this);
    at.Seek(offset);
    return at.U16();
  }
  uint32_t U32At(uint64_t offset) const {
    ByteCursor at(*this);
    at.Seek(offset);
    return at.U32();
  }

 private:
  [[noreturn]] void Fail() const {
    fail_();
    std::abort();  // a failure action that returns is a programming error
  }

  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  FailAction fail_;
};

}  // namespace Daxo
