#include "Daxo/ResourceSystem/ZipResourcePath.h"

namespace Daxo {

ResourceEntry* ZipResourcePath::Find(const std::string& id) {
  if (auto known = entries_.find(id); known != entries_.end()) return known->second.get();
  std::unique_ptr<ZipResourceEntry> entry;
  if (const ZipFile::Entry* record = zip_.FindEntry(id))
    entry = std::make_unique<ZipResourceEntry>(id, &zip_, *record, system_);
  ZipResourceEntry* result = entry.get();
  entries_.emplace(id, std::move(entry));
  return result;
}

}  // namespace Daxo
