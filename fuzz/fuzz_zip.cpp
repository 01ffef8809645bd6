// The zip reader on arbitrary archives: the directory is read at opening, then every entry's first bytes,
// as a picture's check reads them, and every entry whole; the ids below the top folder are listed.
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
  location.ListBelow("", names);
  for (const std::string& id : location.GetZipFile().GetIds()) {
    Daxo::ResourceEntry* entry = location.Find(id);
    if (!entry) continue;
    uint64_t size = 0;
    entry->GetSize(size);
    uint8_t head[128];
    entry->ReadHead(head, size < sizeof(head) ? size : sizeof(head));
    std::vector<uint8_t> bytes;
    entry->ReadAll(bytes, 1);
  }
}
