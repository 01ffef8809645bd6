/*
 * Finds archive entries by id, wrapping each record on its first request and keeping the wrapper
 * so that later calls return the same pointer, and lists the ids below a folder at any depth.
 */
#include "Daxo/ResourceSystem/ZipResourcePath.h"

namespace Daxo {

ResourceEntry* ZipResourcePath::Find(const std::string& id) {
  if (auto known = entries_.find(id); known != entries_.end()) return known->second.get();
  std::unique_ptr<ZipResourceEntry> entry;
  if (const ZipFile::Entry* record = zip_.FindEntry(id))
    entry = std::make_unique<ZipResourceEntry>(id, &zip_, *record, system_);
  ZipResourceEntry* result = entry.get();
  // A miss is stored as null, so asking again for an unknown id ends at this map.
  entries_.emplace(id, std::move(entry));
  return result;
}

void ZipResourcePath::ListBelow(const std::string& folderId, std::vector<std::string>& ids) {
  ids.clear();
  // The slash keeps "maps" from also matching "mapsold/x"; an empty folder id matches every id.
  const std::string prefix = folderId.empty() ? std::string() : folderId + "/";
  for (std::string& id : zip_.GetIds())
    if (id.compare(0, prefix.size(), prefix) == 0) ids.push_back(std::move(id));
}

}  // namespace Daxo
