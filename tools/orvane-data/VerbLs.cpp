// orvane-data ls: the ids a folder or an archive offers, in one of its folders and below it.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"
#include "Location.h"
#include "Verb.h"

namespace OrvaneData {
namespace {

std::string Child(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Every id of a resource folder, each of its folders listed as the game lists it.
std::vector<std::string> FolderIds(Daxo::ResourcePath& location, const std::string& root) {
  std::vector<std::string> folders = {""};
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error)) folders.push_back(it->path().lexically_relative(root).generic_string());
  }
  std::vector<std::string> ids;
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    if (!location.List(folder, names)) continue;
    for (const std::string& name : names) ids.push_back(Child(folder, name));
  }
  return ids;
}

int RunLs(const std::vector<std::string>& args) {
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
  auto* archive = dynamic_cast<Daxo::ZipResourcePath*>(location.get());
  std::vector<std::string> ids = archive ? archive->GetZipFile().GetIds() : FolderIds(*location, args[0]);
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  std::erase_if(ids, [&](const std::string& id) { return id.compare(0, prefix.size(), prefix) != 0; });
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // A folder that holds nothing is still there when the location names it (an archive's directory
  // entry, a folder on disk).
  std::vector<std::string> names;
  if (ids.empty() && !folder.empty() && !location->List(folder, names)) {
    std::fprintf(stderr, "orvane-data: no folder \"%s\" in \"%s\"\n", folder.c_str(), args[0].c_str());
    return 1;
  }
  // One line per id: the id, its extension and its size in bytes.
  for (const std::string& id : ids) {
    Daxo::ResourceEntry* entry = location->Find(id);
    uint64_t size = 0;
    if (!entry || !entry->GetSize(size)) continue;
    std::printf("%s\t%s\t%" PRIu64 "\n", id.c_str(), entry->GetExtension().c_str(), size);
  }
  return 0;
}

RegisterVerb lsVerb(
    {"ls", "LOCATION [FOLDER]",
     "lists the ids (with extension and size) that a resource folder or archive holds, all of "
     "them or those in FOLDER and below it",
     &RunLs});

}  // namespace
}  // namespace OrvaneData
