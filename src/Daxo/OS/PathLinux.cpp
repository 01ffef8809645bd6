#include <errno.h>
#include <sys/stat.h>

#include "Daxo/OS/Path.h"

namespace Daxo {

FileStatus Path::GetStatus() const {
  FileStatus status;
  struct stat info;
  if (::stat(text_.c_str(), &info) == 0) {
    status.kind = FileStatus::kFound;
    if (S_ISDIR(info.st_mode))
      status.type = FileStatus::kDirectory;
    else if (S_ISREG(info.st_mode))
      status.type = FileStatus::kRegularFile;
    else
      status.type = FileStatus::kOther;  // a FIFO, socket or device: nothing the game reads
    return status;
  }
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      status.kind = FileStatus::kNotFound;
      break;
    default:
      status.kind = FileStatus::kError;
      break;
  }
  return status;
}

bool Path::GetFileSize(uint64_t& size) const {
  struct stat info;
  if (::stat(text_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool Path::GetLastWriteTime(int64_t& seconds) const {
  struct stat info;
  if (::stat(text_.c_str(), &info) != 0) return false;
  seconds = static_cast<int64_t>(info.st_mtime);
  return true;
}

bool Path::CreateDirectories() const {
  if (text_.empty()) return false;
  // Every prefix that ends before a '/' names a folder to create; the root itself always exists.
  for (size_t end = 1; end <= text_.size(); ++end) {
    if (end < text_.size() && text_[end] != '/') continue;
    if (text_[end - 1] == '/') continue;  // a doubled '/' adds no folder
    std::string folder = text_.substr(0, end);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return GetStatus().IsDirectory();
}

}  // namespace Daxo
