#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Daxo/ResourceSystem/FSResourceEntry.h"
#include "Daxo/ResourceSystem/IdHash.h"
#include "Daxo/ResourceSystem/ResourcePath.h"

namespace Daxo {

// Serves every file below a root folder; a file's id is its folder relative to the root, '/', and its
// name without extension. Each folder is read once, when an id or a listing first needs it.
class FSResourcePath : public ResourcePath {
 public:
  FSResourcePath(ResourceSystem* system, std::string root) : system_(system), root_(std::move(root)) {}

  ResourceEntry* Find(const std::string& id) override;
  bool List(const std::string& folderId, std::vector<std::string>& names) override;
  void ListBelow(const std::string& folderId, std::vector<std::string>& ids) override;

 private:
  // Stem to full path of the files of one folder.
  using FolderFiles = std::unordered_map<std::string, std::string, IdHash>;

  // The scanned files of the folder, or null when it does not exist.
  const FolderFiles* GetFolder(const std::string& folderPath);

  ResourceSystem* system_;
  std::string root_;
  std::unordered_map<std::string, std::unique_ptr<FSResourceEntry>, IdHash> entries_;
  std::unordered_map<std::string, FolderFiles, IdHash> folders_;
};

}  // namespace Daxo
