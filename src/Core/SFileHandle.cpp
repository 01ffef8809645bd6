/*
 * Gives the databases one way to read byte ranges, whether the source is a disk file or memory.
 * Each factory fills either file_ or data_ together with size_, and Read checks the range once
 * before choosing between them. After Close the size is 0, so only an empty read at offset 0
 * succeeds.
 */
#include "Core/SFileHandle.h"

#include <cstring>

#include "Daxo/OS/FileHandle.h"

SFileHandle::~SFileHandle() {
  Close();
}

std::unique_ptr<SFileHandle> SFileHandle::OpenRead(const std::string& path) {
  auto file = std::make_unique<Daxo::FileHandle>();
  uint64_t size = 0;
  if (!file->OpenForReading(path) || !file->GetSize(size)) return nullptr;
  std::unique_ptr<SFileHandle> handle(new SFileHandle);
  handle->file_ = std::move(file);
  handle->size_ = size;
  return handle;
}

std::unique_ptr<SFileHandle> SFileHandle::FromMemory(const uint8_t* data, size_t size) {
  std::unique_ptr<SFileHandle> handle(new SFileHandle);
  handle->data_ = data;
  handle->size_ = data ? size : 0;
  return handle;
}

std::unique_ptr<SFileHandle> SFileHandle::FromBytes(std::vector<uint8_t> bytes) {
  std::unique_ptr<SFileHandle> handle(new SFileHandle);
  handle->owned_ = std::move(bytes);
  // Taken after the move, so that it points into the handle's own storage.
  handle->data_ = handle->owned_.data();
  handle->size_ = handle->owned_.size();
  return handle;
}

bool SFileHandle::Read(uint64_t offset, void* out, size_t count) {
  // Subtracting avoids overflow in offset + count: with size 100, offset 90 and count 20, 20
  // exceeds 10 and is refused.
  if (offset > size_ || count > size_ - offset) return false;
  if (count == 0) return true;
  if (file_) {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    return file_->SeekFromStart(static_cast<int64_t>(offset)) && file_->Read(out, count);
  }
  if (!data_) return false;
  std::memcpy(out, data_ + offset, count);
  return true;
}

void SFileHandle::Close() {
  file_.reset();
  data_ = nullptr;
  owned_.clear();
  size_ = 0;
}
