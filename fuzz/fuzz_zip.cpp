// The zip reader on arbitrary archives: the directory is read at opening, then every entry is read whole.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"
#include "support/Fuzz.h"

namespace {

// The reader takes a path: an anonymous in-memory file, rewritten for every input, which goes with
// the process however it ends.
int ArchiveDescriptor() {
  static const int descriptor = ::memfd_create("orvane-fuzz-zip", MFD_CLOEXEC);
  return descriptor;
}

}  // namespace

ORVANE_FUZZ_TARGET(data, size) {
  const int descriptor = ArchiveDescriptor();
  if (descriptor < 0 || ::ftruncate(descriptor, 0) != 0) __builtin_trap();
  for (size_t written = 0; written < size;) {
    ssize_t count = ::pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
    if (count <= 0) __builtin_trap();
    written += static_cast<size_t>(count);
  }
  static const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  static Daxo::ResourceSystem system;
  Daxo::ZipResourcePath location(&system, path);
  std::vector<std::string> names;
  location.List("", names);
  for (const std::string& id : location.GetZipFile().GetIds()) {
    Daxo::ResourceEntry* entry = location.Find(id);
    std::vector<uint8_t> bytes;
    if (entry) entry->ReadAll(bytes, 1);
  }
}
