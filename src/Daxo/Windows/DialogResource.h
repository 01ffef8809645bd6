#pragma once

#include <cstdint>
#include <memory>

#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

class ResourceEntry;

// A ".dialog" description (a Lua chunk returning one table) built into an extended dialog template:
// little-endian, UTF-16 texts, items aligned to 4 bytes.
class DialogResource : public Resource {
 public:
  static constexpr const char* kResourceKind = "a dialog description";
  // The face the template names for its font.
  static constexpr const char* kMessageFontName = "DejaVu Sans";

  DialogResource(std::unique_ptr<uint8_t[]> data, uint32_t size) : data_(std::move(data)), size_(size) {}

  // The factory of ".dialog": every fault of the description is a fatal report.
  static std::unique_ptr<Resource> Create(ResourceEntry& entry);

  const uint8_t* GetData() const { return data_.get(); }
  uint32_t GetSize() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  uint32_t size_;
};

}  // namespace Daxo
