#include "Core/SFileHandle.h"

#include <climits>
#include <cstring>

SFileHandle::~SFileHandle() {
  Close();
}

std::unique_ptr<SFileHandle> SFileHandle::OpenRead(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  std::unique_ptr<SFileHandle> handle(new SFileHandle);
  handle->file_ = file;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0) return nullptr;  // a folder or an unreadable file
  handle->size_ = static_cast<uint64_t>(size);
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
  handle->data_ = handle->owned_.data();
  handle->size_ = handle->owned_.size();
  return handle;
}

bool SFileHandle::Read(uint64_t offset, void* out, size_t count) {
  if (offset > size_ || count > size_ - offset) return false;
  if (count == 0) return true;
  if (file_) {
    if (offset > static_cast<uint64_t>(LONG_MAX)) return false;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, count, file_) == count;
  }
  if (!data_) return false;
  std::memcpy(out, data_ + offset, count);
  return true;
}

void SFileHandle::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  data_ = nullptr;
  owned_.clear();
  size_ = 0;
}
