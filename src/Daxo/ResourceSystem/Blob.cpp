/*
 * Loads a whole resource entry into memory: the size is asked first, then a buffer of that size is
 * filled.
 */
#include "Daxo/ResourceSystem/Blob.h"

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace Daxo {

Blob::Blob(ResourceEntry& entry) {
  if (!entry.GetSize(size_))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Blob", 9, "Failed to read \"%s\"", entry.Describe().c_str());
  // An empty entry still gets one byte of storage. Nothing is zeroed, as Read fills the buffer.
  data_ = std::make_unique_for_overwrite<uint8_t[]>(size_ ? size_ : 1);
  if (!entry.Read(data_.get(), size_))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Blob", 12, "Failed to read \"%s\"", entry.Describe().c_str());
}

std::unique_ptr<Resource> Blob::Create(ResourceEntry& entry) {
  return std::make_unique<Blob>(entry);
}

}  // namespace Daxo
