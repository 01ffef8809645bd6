#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Daxo/ResourceSystem/IdHash.h"
#include "Daxo/ResourceSystem/ResourcePath.h"
#include "Daxo/ResourceSystem/ZipFile.h"
#include "Daxo/ResourceSystem/ZipResourceEntry.h"

namespace Daxo {

// Serves the entries of one zip archive; the archive stays open while the location exists.
class ZipResourcePath : public ResourcePath {
 public:
  // Opens the archive; a damaged one is a fatal report.
  ZipResourcePath(ResourceSystem* system, const std::string& archivePath)
      : system_(system), zip_(archivePath) {}

  ResourceEntry* Find(const std::string& id) override;
  bool List(const std::string& folderId, std::vector<std::string>& names) override {
    return zip_.List(folderId, names);
  }
  void ListBelow(const std::string& folderId, std::vector<std::string>& ids) override;

  const ZipFile& GetZipFile() const { return zip_; }

 private:
  ResourceSystem* system_;
  ZipFile zip_;
  std::unordered_map<std::string, std::unique_ptr<ZipResourceEntry>, IdHash> entries_;
};

}  // namespace Daxo
