/*
 * Maps ids to resources through a list of locations, with a cache in front that also remembers
 * misses. Load asks the locations from the newest to the oldest, and the first one that has the id
 * decides the result. The resource's entry is noted in origins_, which GetEntry reads back.
 * Locations own the entries and the cache owns the resources, so the raw pointers in origins_ and
 * soundEntries_ have to be dropped along with what they point to. Factories and locations should
 * be in place before the first Load, since a cached answer is not looked up again.
 */
#include "Daxo/ResourceSystem/ResourceSystem.h"

#include <algorithm>
#include <cstdlib>

#include "Daxo/OS/FileStatus.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/FSResourcePath.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourcePath.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"

namespace Daxo {

namespace {

// Null before Initialize and again after Shutdown.
std::unique_ptr<ResourceSystem> instance;

// The comparison is exact, so ".ZIP" does not count as an archive.
bool IsArchiveExtension(const std::string& extension) {
  return extension == ".pak" || extension == ".zip" || extension == ".obb" || extension == ".orvaneworld";
}

}  // namespace

ResourceSystem::ResourceSystem() {
  lua_.Open();
}

// Resources are destroyed after the locations and their entries are gone but while Lua is still
// open, so a resource's destructor must not reach for its entry.
ResourceSystem::~ResourceSystem() {
  RemovePaths();
  ClearCache();
  origins_.clear();
  lua_.Close();
}

void ResourceSystem::Initialize() {
  // Repeated calls keep the existing object. There is no lock here, so the first call must not
  // race with another.
  if (instance) return;
  instance = std::make_unique<ResourceSystem>();
  std::atexit(&ResourceSystem::Shutdown);
}

bool ResourceSystem::IsInitialized() {
  return instance != nullptr;
}

ResourceSystem& ResourceSystem::Instance() {
  if (!instance) FATAL_ERROR("Daxo/ResourceSystem/ResourceSystem", 30);
  return *instance;
}

void ResourceSystem::Shutdown() {
  instance.reset();
}

void ResourceSystem::RegisterFactory(const std::string& extension, Factory factory) {
  factories_[extension] = factory;
}

void ResourceSystem::AddPath(const std::string& path) {
  // Noted before any check, so that DescribeLocations can also name a path that is missing or was
  // ignored.
  askedLocations_.push_back(path);
  Path location(path);
  FileStatus status = location.GetStatus();
  if (status.kind != FileStatus::kFound) return;
  if (status.type == FileStatus::kDirectory) {
    paths_.push_back(std::make_unique<FSResourcePath>(this, path));
  } else if (status.type == FileStatus::kRegularFile && IsArchiveExtension(location.GetExtension().Text())) {
    paths_.push_back(std::make_unique<ZipResourcePath>(this, path));
  }
}

ResourceSystem::Factory ResourceSystem::FactoryOf(const std::string& extension) const {
  auto factory = factories_.find(extension);
  return factory != factories_.end() ? factory->second : nullptr;
}

// Walks the components between slashes. "fonts/main" passes, while "fonts//main" and "fonts/" fail
// on an empty component.
bool ResourceSystem::IsValidId(const std::string& id) {
  if (id.empty() || id.front() == '/') return false;
  size_t start = 0;
  for (;;) {
    size_t end = id.find('/', start);
    if (end == std::string::npos) end = id.size();
    std::string_view component(id.data() + start, end - start);
    if (component.empty() || component == "." || component == "..") return false;
    if (component.find_first_of("\\:") != std::string_view::npos) return false;
    // Tested after the component checks so that the last component is examined too.
    if (end == id.size()) return true;
    start = end + 1;
  }
}

Resource* ResourceSystem::Load(const std::string& id) {
  // A hit may hold null, which is a remembered miss.
  if (auto cached = cache_.find(id); cached != cache_.end()) return cached->second.get();
  Resource* result = nullptr;
  if (IsValidId(id)) {
    for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
      ResourceEntry* entry = (*path)->Find(id);
      if (!entry) continue;
      std::unique_ptr<Resource> made;
      // A resource the entry already holds passes into the cache's ownership, and no factory is
      // needed for its extension.
      if (Resource* held = entry->GetResource()) {
        made.reset(held);
      } else {
        std::string extension = entry->GetExtension();
        auto factory = factories_.find(extension);
        if (factory == factories_.end())
          FATAL_ERROR_DETAIL("Daxo/ResourceSystem/ResourceSystem", 88, "Unkown resource type: %s",
                             extension.c_str());
        // The id enters the cache only after the factory returns. A factory may load other ids,
        // but one that loads its own id would recurse without end.
        made = factory->second(*entry);
      }
      result = made.get();
      cache_.emplace(id, std::move(made));
      if (result) origins_[result] = entry;
      // The search stops at the first location that has the id, even if its factory returned null.
      // That null is cached, and older locations are not tried.
      return result;
    }
  }
  // Malformed ids are remembered as misses as well.
  cache_.emplace(id, nullptr);
  return nullptr;
}

// Makes the resource if needed. It is also fatal for a resource still cached from before
// RemovePaths, because its origin has been forgotten.
ResourceEntry* ResourceSystem::GetEntry(const std::string& id) {
  Resource* resource = Load(id);
  auto origin = resource ? origins_.find(resource) : origins_.end();
  if (origin == origins_.end()) FATAL_ERROR("Daxo/ResourceSystem/ResourceSystem", 110);
  return origin->second;
}

// Searches in the same order as Load but neither reads nor fills the cache.
ResourceEntry* ResourceSystem::FindEntry(const std::string& id) {
  if (!IsValidId(id)) return nullptr;
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path)
    if (ResourceEntry* entry = (*path)->Find(id)) return entry;
  return nullptr;
}

std::string ResourceSystem::GetExtension(const std::string& id) {
  return GetEntry(id)->GetExtension();
}

void ResourceSystem::ListResources(const std::string& folderId, std::vector<std::string>& names) {
  names.clear();
  if (!IsValidFolderId(folderId)) return;
  std::vector<std::string> scratch;
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
    if ((*path)->List(folderId, scratch)) names.insert(names.end(), scratch.begin(), scratch.end());
  }
  // unique removes only neighbouring duplicates, so the sort must come first: "b", "a" from one
  // location and "a" from another become "a", "b".
  std::stable_sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

void ResourceSystem::ListResourcesBelow(const std::string& folderId, std::vector<std::string>& ids) {
  ids.clear();
  if (!IsValidFolderId(folderId)) return;
  std::vector<std::string> scratch;
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
    (*path)->ListBelow(folderId, scratch);
    ids.insert(ids.end(), scratch.begin(), scratch.end());
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// On success the stack is one value higher, and the caller has to pop the table.
void ResourceSystem::RunLuaTable(ResourceEntry& entry) {
  const std::string& id = entry.GetId();
  std::vector<uint8_t> bytes;
  if (!entry.ReadAll(bytes, 0))
    FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ResourceSystem", 138, "%s", id.c_str());
  lua_.SetSource(id);
  // The stack height before the call; the failure paths return to it before they report.
  int base = lua_.GetTop();
  int results = 0;
  std::string error;
  if (!lua_.LoadAndCall(reinterpret_cast<const char*>(bytes.data()), bytes.size(), id, results, error)) {
    lua_.SetTop(base);
    // Messages with a position already start with the chunk name, which is the id.
    if (error.compare(0, id.size() + 1, id + ":") != 0) error = id + ": " + error;
    FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ResourceSystem", 141, "%s", error.c_str());
  }
  // Checked before the type, so that the table test looks at a value this chunk returned.
  if (results != 1) {
    lua_.SetTop(base);
    FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ResourceSystem", 144, "%s", id.c_str());
  }
  if (!lua_.IsTable()) {
    lua_.SetTop(base);
    FATAL_ERROR_FORMAT("Daxo/ResourceSystem/ResourceSystem", 145, "%s", id.c_str());
  }
}

std::string ResourceSystem::DescribeLocations() const {
  std::string text;
  // Runs backwards to match the search order: adding "a" and then "b" gives "b, a".
  for (auto location = askedLocations_.rbegin(); location != askedLocations_.rend(); ++location) {
    if (!text.empty()) text += ", ";
    text += *location;
  }
  return text.empty() ? "nothing" : text;
}

// Cached resources survive this and Load still returns them, but their entries are gone.
void ResourceSystem::RemovePaths() {
  // The origins and the marks point into the locations.
  origins_.clear();
  soundEntries_.clear();
  paths_.clear();
  askedLocations_.clear();
}

// Destroys every cached resource, so pointers obtained from Load dangle afterwards. Remembered
// misses go too, and those ids are searched for again.
void ResourceSystem::ClearCache() {
  origins_.clear();
  cache_.clear();
  // Clearing may leave a large bucket array behind; this asks for a small one.
  cache_.rehash(8);
}

}  // namespace Daxo
