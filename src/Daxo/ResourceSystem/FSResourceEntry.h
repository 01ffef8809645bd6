/*
 * Pairs a resource id with the path of its file and answers the ResourceEntry interface from these
 * and the file itself.
 */
#pragma once

#include <string>

#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace Daxo {

// A file below a resource folder. The file is opened anew for every read.
class FSResourceEntry : public ResourceEntry {
 public:
  FSResourceEntry(std::string id, std::string filePath, ResourceSystem* system)
      : id_(std::move(id)), filePath_(std::move(filePath)), system_(system) {}

  const std::string& GetId() const override { return id_; }
  std::string GetExtension() const override;
  bool GetSize(uint64_t& size) override;
  bool Read(void* buffer, uint64_t count) override;
  bool ReadAll(std::vector<uint8_t>& bytes, uint64_t extra) override;
  ResourceSystem* GetSystem() const override { return system_; }
  // Reports such as Blob's fatal ones thus name the path, not the id.
  std::string Describe() const override { return filePath_; }

  const std::string& GetFilePath() const { return filePath_; }

 private:
  std::string id_;
  std::string filePath_;
  // Not owned: only stored and handed back by GetSystem, never deleted here.
  ResourceSystem* system_;
};

}  // namespace Daxo
