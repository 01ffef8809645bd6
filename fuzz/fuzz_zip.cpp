// The zip reader on arbitrary archives: the directory is read at opening, then every entry is read whole.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  // The reader takes a file; one per process, rewritten for every input.
  static const std::string path = "/tmp/orvane-fuzz-zip-" + std::to_string(::getpid()) + ".pak";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
