// orvane-data ls: the ids a folder or an archive offers inside one of its folders.
#include <cinttypes>
#include <cstdio>

#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Location.h"
#include "Verb.h"

namespace OrvaneData {
namespace {

int Run(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: orvane-data ls LOCATION [FOLDER]\n");
    return 2;
  }
  ReportFatalErrorsOnStderr();
  std::string folder = args.size() == 2 ? args[1] : std::string();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!Daxo::ResourceSystem::IsValidFolderId(folder)) {
    std::fprintf(stderr, "orvane-data: \"%s\" is not a resource folder id\n", folder.c_str());
    return 1;
  }
  Daxo::ResourceSystem system;
  auto location = OpenLocation(system, args[0]);
  if (!location) return 1;
  std::vector<std::string> names;
  if (!location->List(folder, names)) {
    std::fprintf(stderr, "orvane-data: no folder \"%s\" in \"%s\"\n", folder.c_str(), args[0].c_str());
    return 1;
  }
  // One line per id: the id, its extension and its size in bytes.
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && names[i] == names[i - 1]) continue;
    std::string id = folder.empty() ? names[i] : folder + "/" + names[i];
    Daxo::ResourceEntry* entry = location->Find(id);
    uint64_t size = 0;
    if (!entry || !entry->GetSize(size)) continue;
    std::printf("%s\t%s\t%" PRIu64 "\n", id.c_str(), entry->GetExtension().c_str(), size);
  }
  return 0;
}

RegisterVerb reg({"ls", "LOCATION [FOLDER]",
                  "lists the ids (with extension and size) that a resource folder or archive holds in FOLDER",
                  &Run});

}  // namespace
}  // namespace OrvaneData
