#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "support/TempDir.h"

namespace PictureTest {

using Bytes = std::vector<uint8_t>;

inline Bytes FixtureBytes(const std::string& name) {
  const std::string text = OrvaneTest::ReadWholeFile(OrvaneTest::FixturePath("images/" + name));
  return Bytes(text.begin(), text.end());
}

inline void Put16(Bytes& bytes, size_t offset, uint32_t value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2);
  bytes[offset] = uint8_t(value);
  bytes[offset + 1] = uint8_t(value >> 8);
}

inline void Put32(Bytes& bytes, size_t offset, uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

inline uint32_t Get32(const Bytes& bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
         uint32_t(bytes[offset + 3]) << 24;
}

// An entry whose bytes are held in memory, to feed factories without a location.
class BytesEntry : public Daxo::ResourceEntry {
 public:
  BytesEntry(std::string id, std::string extension, std::string bytes)
      : id_(std::move(id)), extension_(std::move(extension)), bytes_(std::move(bytes)) {}

  const std::string& GetId() const override { return id_; }
  std::string GetExtension() const override { return extension_; }
  bool GetSize(uint64_t& size) override {
    size = bytes_.size();
    return true;
  }
  bool Read(void* buffer, uint64_t count) override {
    if (count > bytes_.size()) return false;
    if (count) std::memcpy(buffer, bytes_.data(), count);
    return true;
  }
  bool ReadAll(std::vector<uint8_t>& bytes, uint64_t extra) override {
    bytes.assign(bytes_.size() + extra, 0);
    return Read(bytes.data(), bytes_.size());
  }
  Daxo::ResourceSystem* GetSystem() const override { return nullptr; }

 private:
  std::string id_;
  std::string extension_;
  std::string bytes_;
};

}  // namespace PictureTest
