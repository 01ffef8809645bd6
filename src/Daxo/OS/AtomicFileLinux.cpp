#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <string>
#include <vector>

#include "Daxo/OS/AtomicFile.h"

namespace Daxo {

namespace {

std::atomic<AtomicFile::FailureInjector> failureInjector{nullptr};

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

constexpr const char* kTemporaryInfix = ".tmp-";
constexpr size_t kTemporarySuffix = 6;  // the characters mkstemp fills in

// The folder of the path and the name in it.
void Split(const std::string& path, std::string& folder, std::string& name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

// The target whose temporary the entry is ("<target>.tmp-" and six letters or digits), or "".
std::string TargetOfTemporary(const std::string& entry) {
  const size_t infix = std::char_traits<char>::length(kTemporaryInfix);
  if (entry.size() <= infix + kTemporarySuffix) return "";
  const size_t target = entry.size() - kTemporarySuffix - infix;
  if (entry.compare(target, infix, kTemporaryInfix) != 0) return "";
  for (size_t i = target + infix; i < entry.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return "";
  }
  return entry.substr(0, target);
}

// Removes the temporaries in the folder whose target the filter takes: never through a link, and never
// a folder.
template <class Filter>
void RemoveTemporaries(const std::string& folder, Filter isTarget) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    const std::string target = TargetOfTemporary(entry->d_name);
    if (!target.empty() && isTarget(target)) stale.push_back(entry->d_name);
  }
  const int folderDescriptor = ::dirfd(dir);
  for (const std::string& entry : stale) {
    struct stat info;
    if (::fstatat(folderDescriptor, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      ::unlinkat(folderDescriptor, entry.c_str(), 0);
  }
  ::closedir(dir);
}

// A write killed between creating its temporary file and the rename leaves the temporary behind.
// Only those of this same target go: another file's temporary may belong to a write in progress.
void RemoveTemporariesOf(const std::string& folder, const std::string& name) {
  RemoveTemporaries(folder, [&](const std::string& target) { return target == name; });
}

// The rename is an entry of the folder: without this it may be lost with the power even though the
// file's bytes were flushed.
void SyncFolder(const std::string& folder) {
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

void AtomicFile::RemoveStaleTemporaries(const std::string& folder, TargetFilter isTarget) {
  RemoveTemporaries(folder, isTarget);
}

void AtomicFile::SetFailureInjector(FailureInjector injector) {
  failureInjector.store(injector);
}

bool AtomicFile::Write(const std::string& path, const void* data, size_t size) {
  std::string folder, name;
  Split(path, folder, name);
  RemoveTemporariesOf(folder, name);
  std::string pattern = path + kTemporaryInfix + std::string(kTemporarySuffix, 'X');
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);

  FailureInjector injector = failureInjector.load();
  bool ok = !(injector && injector(path));
  ok = ok && WriteAll(fd, static_cast<const unsigned char*>(data), size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.data());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace Daxo
