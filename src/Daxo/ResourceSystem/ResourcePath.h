#pragma once

#include <string>
#include <vector>

namespace Daxo {

class ResourceEntry;

// One resource location: a folder or an archive.
class ResourcePath {
 public:
  virtual ~ResourcePath() = default;

  // The entry of the id, or null.
  virtual ResourceEntry* Find(const std::string& id) = 0;
  // The names (no folder, no extension) of the resources directly inside the folder; false when the
  // folder does not exist here.
  virtual bool List(const std::string& folderId, std::vector<std::string>& names) = 0;
  // The ids of the resources in the folder and every folder below it, in no particular order.
  virtual void ListBelow(const std::string& folderId, std::vector<std::string>& ids) = 0;
};

}  // namespace Daxo
