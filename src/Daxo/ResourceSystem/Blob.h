#pragma once

#include <cstdint>
#include <memory>

#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

class ResourceEntry;

// Raw bytes of an entry (the ".pdb" databases).
class Blob : public Resource {
 public:
  static constexpr const char* kResourceKind = "a blob";

  // Reads the whole entry; an entry that cannot be sized or read is a fatal report.
  explicit Blob(ResourceEntry& entry);
  static std::unique_ptr<Resource> Create(ResourceEntry& entry);

  const uint8_t* GetData() const { return data_.get(); }
  uint64_t GetSize() const { return size_; }

 protected:
  // For kinds that read the entry themselves (typefaces).
  Blob() = default;

  std::unique_ptr<uint8_t[]> data_;
  uint64_t size_ = 0;
};

}  // namespace Daxo
