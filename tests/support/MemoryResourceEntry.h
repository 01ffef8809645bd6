/*
 * Serves a resource from a string it owns, answering the same size and read calls as other
 * entries, with each read starting at the first byte.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace OrvaneTest {

// An entry whose bytes are held in memory: feeds factories without a folder or an archive.
class MemoryResourceEntry : public Daxo::ResourceEntry {
 public:
  MemoryResourceEntry(Daxo::ResourceSystem* system, std::string id, std::string extension, std::string bytes)
      : system_(system), id_(std::move(id)), extension_(std::move(extension)), bytes_(std::move(bytes)) {}

  const std::string& GetId() const override { return id_; }
  std::string GetExtension() const override { return extension_; }
  bool GetSize(uint64_t& size) override {
    size = bytes_.size();
    return true;
  }
  bool Read(void* buffer, uint64_t count) override {
    // Asking for more than is held fails and leaves the buffer untouched; asking for less gives
    // the beginning.
    if (count > bytes_.size()) return false;
    if (count) std::memcpy(buffer, bytes_.data(), count);
    return true;
  }
  bool ReadAll(std::vector<uint8_t>& bytes, uint64_t extra) override {
    // The extra bytes follow the content as zeros: "ab" with one extra gives three bytes, the last
    // 0.
    bytes.assign(bytes_.size() + extra, 0);
    return Read(bytes.data(), bytes_.size());
  }
  Daxo::ResourceSystem* GetSystem() const override { return system_; }

 private:
  // Borrowed, not owned.
  Daxo::ResourceSystem* system_;
  std::string id_;
  std::string extension_;
  std::string bytes_;
};

}  // namespace OrvaneTest
