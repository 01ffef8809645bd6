#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Daxo {

// A bounds-checked little-endian reader over bytes that someone else owns. A read past the end
// either calls the owner's failure action, which must not return (it raises the reader's own
// fatal report), or, without one, clears Ok(), moves to the end and yields 0 / null / false, so
// that the reader checks and reports the failure at its own line.
class ByteCursor {
 public:
  using FailAction = void (*)();

  ByteCursor(const void* data, size_t size, FailAction fail = nullptr)
      : data_(static_cast<const uint8_t*>(data)), size_(size), fail_(fail) {}

  size_t Position() const { return position_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - position_; }
  // False once any read, seek or skip has run past the end.
  bool Ok() const { return ok_; }

  // True when count bytes lie at offset; checks only.
  bool Has(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  bool HasBytes(uint64_t count) const { return count <= Remaining(); }

  bool Seek(uint64_t offset) {
    if (offset > size_) return Fail();
    position_ = static_cast<size_t>(offset);
    return true;
  }
  bool Skip(uint64_t count) {
    if (!HasBytes(count)) return Fail();
    position_ += static_cast<size_t>(count);
    return true;
  }
  // Fails unless `count` more bytes are there; the caller checks a size before allocating for it.
  bool Need(uint64_t count) { return HasBytes(count) || Fail(); }

  // A pointer to count bytes at the position, moved past; null when they are not there.
  const uint8_t* Bytes(uint64_t count) {
    if (!HasBytes(count)) {
      Fail();
      return nullptr;
    }
    const uint8_t* start = data_ + position_;
    position_ += static_cast<size_t>(count);
    return start;
  }

  // Compares the next bytes with a tag ("RIFF", "OggS") and moves past them.
  bool Tag(const char* tag) {
    size_t length = std::strlen(tag);
    const uint8_t* bytes = Bytes(length);
    return bytes && std::memcmp(bytes, tag, length) == 0;
  }

  uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  uint64_t U64() { return Take(8); }
  int32_t I32() { return static_cast<int32_t>(U32()); }

  // Reads one value; false (value untouched) when it is not all there.
  template <std::unsigned_integral T>
  bool Read(T& value) {
    if (!HasBytes(sizeof(T))) return Fail();
    value = static_cast<T>(Take(sizeof(T)));
    return true;
  }

  // Reads at an absolute offset without moving the cursor.
  uint16_t U16At(uint64_t offset) { return static_cast<uint16_t>(TakeAt(offset, 2)); }
  uint32_t U32At(uint64_t offset) { return static_cast<uint32_t>(TakeAt(offset, 4)); }

 private:
  bool Fail() {
    if (fail_) {
      fail_();
      std::abort();  // a failure action that returns is a programming error
    }
    ok_ = false;
    position_ = size_;
    return false;
  }

  uint64_t Take(size_t count) {
    if (!HasBytes(count)) {
      Fail();
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(data_[position_ + i]) << (8 * i);
    position_ += count;
    return value;
  }

  uint64_t TakeAt(uint64_t offset, size_t count) {
    if (!Has(offset, count)) {
      Fail();
      return 0;
    }
    size_t saved = position_;
    position_ = static_cast<size_t>(offset);
    uint64_t value = Take(count);
    position_ = saved;
    return value;
  }

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  bool ok_ = true;
  FailAction fail_;
};

}  // namespace Daxo
