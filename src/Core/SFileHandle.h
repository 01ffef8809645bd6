#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Daxo {
class FileHandle;
}

// An opened database source: a file read from disk, or bytes in memory (a loaded resource, which
// stays cached by the resource system, or bytes the handle owns).
class SFileHandle {
 public:
  ~SFileHandle();
  SFileHandle(const SFileHandle&) = delete;
  SFileHandle& operator=(const SFileHandle&) = delete;

  // Read-only; null when the file cannot be opened or is not a regular file (a folder, a FIFO).
  static std::unique_ptr<SFileHandle> OpenRead(const std::string& path);
  // Bytes that someone else keeps alive for the handle's life.
  static std::unique_ptr<SFileHandle> FromMemory(const uint8_t* data, size_t size);
  static std::unique_ptr<SFileHandle> FromBytes(std::vector<uint8_t> bytes);

  uint64_t GetSize() const { return size_; }
  // False when the range lies outside the source or the file cannot be read.
  bool Read(uint64_t offset, void* out, size_t count);
  // True when the bytes are a borrowed resource (closing leaves them to their owner).
  bool IsResource() const { return file_ == nullptr && owned_.empty() && data_ != nullptr; }
  void Close();

 private:
  SFileHandle() = default;

  std::unique_ptr<Daxo::FileHandle> file_;
  const uint8_t* data_ = nullptr;
  std::vector<uint8_t> owned_;
  uint64_t size_ = 0;
};
