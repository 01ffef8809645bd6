#include "Core/SFileStore.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Daxo/Memory/FatalError.h"

SFileStore::SFileStore(SGame* game, std::string userDataFolder)
    : game_(game), userDataFolder_(std::move(userDataFolder)) {}

std::string SFileStore::GetPath(const std::string& name) const {
  return userDataFolder_ + "/" + name;
}

std::unique_ptr<SFileHandle> SFileStore::OpenFile(const std::string& name, bool fromUserFolder) {
  if (fromUserFolder) return SFileHandle::OpenRead(GetPath(name));
  std::string id = "pdbs/" + name;
  FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ResourceSystem", 0, "Failed to load \"%s\"", id.c_str());
}

bool SFileStore::DeleteFile(const std::string& name) {
  return std::remove(GetPath(name).c_str()) == 0;
}

int64_t SFileStore::GetFileTime(const std::string& name) {
  std::error_code error;
  auto time = std::filesystem::last_write_time(GetPath(name), error);
  if (error) return 0;
  auto system = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}
