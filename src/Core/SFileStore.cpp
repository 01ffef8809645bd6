#include "Core/SFileStore.h"

#include <cstdio>

#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/Blob.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

SFileStore::SFileStore(SGame* game, std::string userDataFolder)
    : game_(game), userDataFolder_(std::move(userDataFolder)) {}

std::string SFileStore::GetPath(const std::string& name) const {
  return userDataFolder_ + "/" + name;
}

std::string SFileStore::DescribeFile(const std::string& name, bool fromUserFolder) const {
  if (fromUserFolder) return GetPath(name);
  const std::string id = Daxo::JoinId("pdbs", name);
  // The entry alone: a file that does not read is named too.
  const Daxo::ResourceEntry* entry = Daxo::ResourceSystem::Instance().FindEntry(id);
  return entry != nullptr ? entry->Describe() : id;
}

std::unique_ptr<SFileHandle> SFileStore::OpenFile(const std::string& name, bool fromUserFolder) {
  if (fromUserFolder) return SFileHandle::OpenRead(GetPath(name));
  // The blob stays cached by the resource system for the whole run; the handle only borrows it. A
  // missing database most often means the data is not where the game looks, so the report says where.
  Daxo::Blob* blob =
      Daxo::ResourceSystem::Instance().GetOrFailNamingLocations<Daxo::Blob>(Daxo::JoinId("pdbs", name));
  return SFileHandle::FromMemory(blob->GetData(), static_cast<size_t>(blob->GetSize()));
}

bool SFileStore::DeleteFile(const std::string& name) {
  return std::remove(GetPath(name).c_str()) == 0;
}

int64_t SFileStore::GetFileTime(const std::string& name) {
  int64_t seconds = 0;
  if (!Daxo::Path(GetPath(name)).GetLastWriteTime(seconds)) return 0;
  return seconds;
}
