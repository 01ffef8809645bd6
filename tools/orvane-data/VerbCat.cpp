// orvane-data cat: the bytes of one entry of a folder or an archive, whatever its extension.
#include <cstdio>

#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Location.h"
#include "Verb.h"

namespace OrvaneData {
namespace {

// Copies one entry's raw bytes to stdout, so messages go to stderr and the output can be piped.
// Exit code 2 means wrong arguments, 1 a failed lookup, read or write.
int RunCat(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: orvane-data cat LOCATION ID\n");
    return 2;
  }
  ReportFatalErrorsOnStderr();
  const std::string& id = args[1];
  LocatedEntry found = FindInLocation(args[0], id);
  if (!found.entry) return 1;
  Daxo::ResourceEntry* entry = found.entry;
  std::vector<uint8_t> bytes;
  if (!entry->ReadAll(bytes, 0)) {
    std::fprintf(stderr, "orvane-data: cannot read \"%s\"\n", id.c_str());
    return 1;
  }
  // An empty entry skips fwrite and still succeeds.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 1;
  // Buffered bytes may fail only here, so the flush decides the exit code.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

RegisterVerb catVerb({"cat", "LOCATION ID",
                      "writes the bytes of the entry ID of a resource folder or archive to stdout", &RunCat});

}  // namespace
}  // namespace OrvaneData
