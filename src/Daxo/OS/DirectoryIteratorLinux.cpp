/*
 * Walks one folder with readdir, keeping the current entry's path and type ready. The open handle
 * doubles as the state: null means the end, reached by exhaustion or by failure, which only the
 * error flag tells apart.
 */
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <cstring>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/DirectoryIterator.h"

namespace Daxo {

DirectoryIterator::DirectoryIterator(const std::string& folder) : folder_(folder) {
  struct stat info;
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error_ = true;
    return;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error_ = true;
    return;
  }
  handle_ = dir;
  if (folder_.back() != '/') folder_ += '/';
  // Loads the first entry, so an empty folder is at its end right after construction.
  ReadNext();
}

DirectoryIterator::~DirectoryIterator() {
  CloseHandle();
}

void DirectoryIterator::Increment() {
  if (handle_) ReadNext();
}

bool DirectoryIterator::ReadNext() {
  DIR* dir = static_cast<DIR*>(handle_);
  for (;;) {
    // readdir returns null both at the end and on failure; only errno differs, and it must be
    // cleared before the call.
    errno = 0;
    dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) error_ = true;
      CloseHandle();
      return false;
    }
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    entryPath_ = folder_ + name;
    isDirectory_ = entry->d_type == DT_DIR;
    isRegularFile_ = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // Some file systems leave the type open, and a link counts as what it points to.
      struct stat info;
      const bool found = ::stat(entryPath_.c_str(), &info) == 0;
      isDirectory_ = found && S_ISDIR(info.st_mode);
      isRegularFile_ = found && S_ISREG(info.st_mode);
    }
    return true;
  }
}

void DirectoryIterator::CloseHandle() {
  if (!handle_) return;
  DIR* dir = static_cast<DIR*>(handle_);
  // Cleared before closing, so the handle cannot be closed twice.
  handle_ = nullptr;
  if (::closedir(dir) != 0)
    FATAL_ERROR_FORMAT("Daxo/OS/DirectoryIteratorLinux", 291, "Windows error: %u",
                       static_cast<unsigned>(errno));
}

}  // namespace Daxo
