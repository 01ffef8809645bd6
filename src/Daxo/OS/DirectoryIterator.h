#pragma once

#include <string>

namespace Daxo {

// Lists one folder, without descending, in the order the system returns the names; "." and ".." are
// skipped. The listing has ended when AtEnd() is true.
class DirectoryIterator {
 public:
  explicit DirectoryIterator(const std::string& folder);
  ~DirectoryIterator();
  DirectoryIterator(const DirectoryIterator&) = delete;
  DirectoryIterator& operator=(const DirectoryIterator&) = delete;

  void Increment();
  bool AtEnd() const { return handle_ == nullptr; }
  bool HasError() const { return error_; }

  // The folder joined with the current entry's name.
  const std::string& EntryPath() const { return entryPath_; }
  bool IsDirectory() const { return isDirectory_; }
  // A regular file, or a link to one; false for folders, FIFOs, sockets, devices and broken links.
  bool IsRegularFile() const { return isRegularFile_; }

 private:
  bool ReadNext();
  void CloseHandle();

  bool error_ = false;
  std::string folder_;
  std::string entryPath_;
  bool isDirectory_ = false;
  bool isRegularFile_ = false;
  void* handle_ = nullptr;
};

}  // namespace Daxo
