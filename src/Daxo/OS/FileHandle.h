#pragma once

#include <cstdint>
#include <string>

namespace Daxo {

// A read-only file for the resource readers. Closed explicitly, and by the destructor as a safety net.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens an existing file; on failure the handle stays closed.
  bool OpenForReading(const std::string& path);
  void Close();
  bool IsOpen() const { return open_; }

  bool SeekFromStart(int64_t offset);
  bool SeekFromCurrent(int64_t offset);
  bool GetSize(uint64_t& size) const;

  // True only when exactly count bytes came; a short read (end of file) is a failure.
  bool Read(void* buffer, uint64_t count);

 private:
  int descriptor_ = -1;
  bool open_ = false;
};

}  // namespace Daxo
