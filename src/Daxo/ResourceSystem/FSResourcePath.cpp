/*
 * Finds resources by id among the files below a root folder and remembers what it learns. Lookups
 * and listings share one record per folder, filled by a single scan, so a file added to a folder
 * after its scan goes unseen. Find also keeps one entry per id and hands out the same pointer each
 * time. ListBelow walks the tree by calling List on one folder after another.
 */
#include "Daxo/ResourceSystem/FSResourcePath.h"

#include <algorithm>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/DirectoryIterator.h"
#include "Daxo/OS/FileStatus.h"
#include "Daxo/OS/Path.h"

namespace Daxo {

const FSResourcePath::FolderFiles* FSResourcePath::GetFolder(const std::string& folderPath) {
  if (auto scanned = folders_.find(folderPath); scanned != folders_.end()) return &scanned->second;
  // A missing folder is not recorded, so the next call asks the system again.
  if (Path(folderPath).GetStatus().kind != FileStatus::kFound) return nullptr;
  // Sorted by name, so that what the folder holds never depends on the order the system lists it in.
  std::vector<std::string> files;
  for (DirectoryIterator it(folderPath); !it.AtEnd(); it.Increment()) {
    // A FIFO, socket or device is no resource: reading one could wait forever.
    if (it.IsRegularFile()) files.push_back(it.EntryPath());
  }
  std::sort(files.begin(), files.end());
  FolderFiles record;
  for (std::string& file : files) {
    std::string stem = Path(file).GetStem().Text();
    // The stem is the key, so a.png and a.txt in one folder collide and the second is fatal.
    if (!record.emplace(stem, std::move(file)).second)
      FATAL_ERROR_DETAIL("Daxo/ResourceSystem/FSResourcePath", 88, "Multiple resources with same id: %s",
                         stem.c_str());
  }
  // An unordered_map leaves its elements in place when it grows, so this pointer outlives later
  // scans.
  return &folders_.emplace(folderPath, std::move(record)).first->second;
}

ResourceEntry* FSResourcePath::Find(const std::string& id) {
  if (auto known = entries_.find(id); known != entries_.end()) return known->second.get();
  std::string folderPath = Path(root_).Join(IdFolder(id)).Text();
  FSResourceEntry* result = nullptr;
  if (const FolderFiles* folder = GetFolder(folderPath)) {
    if (auto file = folder->find(IdFileName(id)); file != folder->end()) {
      auto entry = std::make_unique<FSResourceEntry>(id, file->second, system_);
      result = entry.get();
      entries_.emplace(id, std::move(entry));
      return result;
    }
  }
  // A miss is kept as a null entry, so asking for the same id again ends at the first lookup.
  entries_.emplace(id, nullptr);
  return nullptr;
}

bool FSResourcePath::List(const std::string& folderId, std::vector<std::string>& names) {
  names.clear();
  const FolderFiles* folder = GetFolder(Path(root_).Join(folderId).Text());
  if (!folder) return false;
  for (const auto& file : *folder) names.push_back(file.first);
  // The record is a hash map without a useful order, so the names are sorted here.
  std::stable_sort(names.begin(), names.end());
  return true;
}

void FSResourcePath::ListBelow(const std::string& folderId, std::vector<std::string>& ids) {
  ids.clear();
  // Folders linked into themselves would never end: ids go no deeper than any data lays them.
  constexpr size_t kDeepest = 16;
  std::vector<std::pair<std::string, size_t>> pending{{folderId, 0}};
  while (!pending.empty()) {
    // This is a copy, since pop_back destroys the element.
    const auto [folder, depth] = pending.back();
    pending.pop_back();
    std::vector<std::string> names;
    if (!List(folder, names)) continue;
    for (const std::string& name : names) ids.push_back(JoinId(folder, name));
    // The start folder has depth 0, so files sixteen levels down are still listed, but no folder
    // below them is entered.
    if (depth == kDeepest) continue;
    for (DirectoryIterator it(Path(root_).Join(folder).Text()); !it.AtEnd(); it.Increment())
      if (it.IsDirectory())
        pending.emplace_back(JoinId(folder, Path(it.EntryPath()).GetFileName().Text()), depth + 1);
  }
}

}  // namespace Daxo
