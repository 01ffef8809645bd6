/*
 * Reads regular files through POSIX descriptors. An open stores its descriptor only after the
 * checks have passed, so the other methods first test the open flag and then share the
 * descriptor's one file position. ReadWholeFile strings open, size query and read together on a
 * local handle, whose destructor closes the file on each way out.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Daxo/OS/FileHandle.h"

namespace Daxo {

FileHandle::~FileHandle() {
  Close();
}

bool FileHandle::OpenForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return false;
  struct stat info;
  // Asks the descriptor, not the path, so the file checked is the very file that was opened.
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    // Set after the close, which may change errno itself.
    errno = ENOENT;
    return false;
  }
  int flags = ::fcntl(descriptor, F_GETFL);
  if (flags != -1) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  // An earlier file is given up only here; a failed open leaves it in place.
  Close();
  descriptor_ = descriptor;
  open_ = true;
  return true;
}

bool FileHandle::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  FileHandle file;
  uint64_t size = 0;
  if (!file.OpenForReading(path) || !file.GetSize(size) || size > bytes.max_size()) return false;
  bytes.resize(static_cast<size_t>(size));
  if (!file.Read(bytes.data(), size)) {
    bytes.clear();
    return false;
  }
  return true;
}

void FileHandle::Close() {
  if (!open_) return;
  ::close(descriptor_);
  descriptor_ = -1;
  open_ = false;
}

bool FileHandle::SeekFromStart(int64_t offset) {
  return open_ && offset >= 0 && ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool FileHandle::SeekFromCurrent(int64_t offset) {
  return open_ && ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_CUR) >= 0;
}

bool FileHandle::GetSize(uint64_t& size) const {
  struct stat info;
  if (!open_ || ::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool FileHandle::Read(void* buffer, uint64_t count) {
  if (!open_) return false;
  auto* out = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    size_t chunk = count > (1u << 30) ? (1u << 30) : static_cast<size_t>(count);
    ssize_t got = ::read(descriptor_, out, chunk);
    if (got < 0) {
      // A signal came before any byte did: out and count are unchanged, so the same request is
      // simply repeated.
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return false;
    out += got;
    count -= static_cast<uint64_t>(got);
  }
  return true;
}

}  // namespace Daxo
