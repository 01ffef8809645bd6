/*
 * Presents one archive record through the general entry interface, answering questions about name
 * and size from its own copy of the record and passing reads on to the ZipFile, which must outlive
 * it.
 */
#pragma once

#include <string>

#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ZipFile.h"

namespace Daxo {

// An entry of an archive location.
class ZipResourceEntry : public ResourceEntry {
 public:
  ZipResourceEntry(std::string id, ZipFile* zip, const ZipFile::Entry& record, ResourceSystem* system)
      : id_(std::move(id)), zip_(zip), record_(record), system_(system) {}

  const std::string& GetId() const override { return id_; }
  std::string GetExtension() const override { return record_.extension; }
  // The size comes from the directory, so asking for it needs no file access and cannot fail.
  bool GetSize(uint64_t& size) override {
    size = record_.uncompressedSize;
    return true;
  }
  bool Read(void* buffer, uint64_t count) override { return zip_->Read(record_, buffer, count); }
  bool ReadHead(void* buffer, uint64_t count) override { return zip_->ReadHead(record_, buffer, count); }
  bool ReadAll(std::vector<uint8_t>& bytes, uint64_t extra) override {
    // The extra bytes lie behind the data and stay zero: 100 bytes with an extra of 1 give 101,
    // the last one 0.
    bytes.assign(extra + record_.uncompressedSize, 0);
    return zip_->Read(record_, bytes.data(), record_.uncompressedSize);
  }
  ResourceSystem* GetSystem() const override { return system_; }
  std::string Describe() const override { return zip_->GetPath() + ":" + record_.name; }

 private:
  std::string id_;
  // Borrowed, not owned.
  ZipFile* zip_;
  ZipFile::Entry record_;
  ResourceSystem* system_;
};

}  // namespace Daxo
