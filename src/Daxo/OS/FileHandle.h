#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Daxo {

// A read-only file for the resource readers. Closed explicitly, and by the destructor as a safety net.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens an existing regular file; anything else (a folder, a FIFO, a device) is refused as if it
  // were missing, and the handle stays closed. Never waits for a writer.
  bool OpenForReading(const std::string& path);
  // The whole regular file; false, with the vector empty, when it cannot be opened or read.
  static bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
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
