#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Daxo/Lua/Lua.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/IdHash.h"
#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

class ResourceEntry;
class ResourcePath;

// Finds resources by id in folder and archive locations, makes them with the factory of their file
// extension and keeps everything it made (and every miss) for the whole run.
//
// Ids are '/'-separated paths relative to a location, without extension ("fonts/main"). The locations
// are searched from the last added to the first, so later ones override earlier ones.
class ResourceSystem {
 public:
  using Factory = std::unique_ptr<Resource> (*)(ResourceEntry& entry);

  ResourceSystem();
  ~ResourceSystem();
  ResourceSystem(const ResourceSystem&) = delete;
  ResourceSystem& operator=(const ResourceSystem&) = delete;

  // The process-wide object: built once, torn down at process exit.
  static void Initialize();
  static bool IsInitialized();
  static ResourceSystem& Instance();
  static void Shutdown();

  // Sets the factory of an exact extension, dot included (".dds"); case matters. A second
  // registration of the same extension replaces the first.
  void RegisterFactory(const std::string& extension, Factory factory);
  // The factory of the extension; null when none is registered.
  Factory FactoryOf(const std::string& extension) const;

  // Adds a folder, or an archive (a regular file) ending in ".pak", ".zip", ".obb" or ".orvaneworld".
  // Anything else, and a missing path, is ignored.
  void AddPath(const std::string& path);
  size_t PathCount() const { return paths_.size(); }

  // The resource of the id, or null when no location holds it. A malformed id (empty, absolute, with
  // '\' or ':', or with an empty, "." or ".." component) is missing.
  Resource* Load(const std::string& id);
  // Load, and a fatal report when the id is missing.
  Resource* GetOrFail(const std::string& id) {
    Resource* resource = Load(id);
    if (!resource)
      FATAL_ERROR_DETAIL("Daxo/ResourceSystem/ResourceSystem.h", 41, "Failed to load \"%s\"", id.c_str());
    return resource;
  }

  // The typed lookups: a resource of another kind is a fatal report naming the id and the kind.
  template <class T>
  T* Load(const std::string& id) {
    return CheckKind<T>(id, Load(id));
  }
  template <class T>
  T* GetOrFail(const std::string& id) {
    return CheckKind<T>(id, GetOrFail(id));
  }
  // GetOrFail whose report also names every location searched: for the resources whose absence means
  // that the game's data was not found at all.
  template <class T>
  T* GetOrFailNamingLocations(const std::string& id) {
    Resource* resource = Load(id);
    if (!resource)
      FATAL_ERROR_DETAIL("Daxo/ResourceSystem/ResourceSystem.h", 41, "Failed to load \"%s\" (searched: %s)",
                         id.c_str(), DescribeLocations().c_str());
    return CheckKind<T>(id, resource);
  }
  // Every location asked for, in the order they are searched (the last added first), whether it
  // existed or not, separated by ", "; "nothing" when none was.
  std::string DescribeLocations() const;

  bool Exists(const std::string& id) { return Load(id) != nullptr; }

  // The entry the id's resource was made from; fatal when there is none.
  ResourceEntry* GetEntry(const std::string& id);
  // The entry Load would make the id's resource from, without making it; null when no location holds
  // the id (or the id is malformed).
  ResourceEntry* FindEntry(const std::string& id);
  // Entries a check of their file found sound, so that a file many openings ask about is read once;
  // the marks go with the locations.
  bool IsMarkedSound(const ResourceEntry* entry) const { return soundEntries_.count(entry) != 0; }
  void MarkSound(const ResourceEntry* entry) { soundEntries_.insert(entry); }
  void ForgetMarks() { soundEntries_.clear(); }
  std::string GetExtension(const std::string& id);

  // The names inside the folder from every location, sorted and without duplicates.
  void ListResources(const std::string& folderId, std::vector<std::string>& names);
  // The ids in the folder and every folder below it, from every location, sorted and without
  // duplicates.
  void ListResourcesBelow(const std::string& folderId, std::vector<std::string>& ids);

  // Runs the entry as a Lua chunk that must return one table, and leaves that table on the Lua stack.
  void RunLuaTable(ResourceEntry& entry);
  Lua& GetLua() { return lua_; }

  void RemovePaths();
  void ClearCache();

  // True for a well-formed id (see Load); an empty text is well-formed only as a folder id.
  static bool IsValidId(const std::string& id);
  static bool IsValidFolderId(const std::string& folderId) { return folderId.empty() || IsValidId(folderId); }

 private:
  template <class T>
  static T* CheckKind(const std::string& id, Resource* resource) {
    if (!resource) return nullptr;
    T* typed = dynamic_cast<T*>(resource);
    if (!typed)
      FATAL_ERROR_DETAIL("Daxo/ResourceSystem/ResourceSystem.h", 81, "Resource \"%s\" is not %s", id.c_str(),
                         T::kResourceKind);
    return typed;
  }

  Lua lua_;
  std::unordered_map<std::string, Factory> factories_;
  std::vector<std::unique_ptr<ResourcePath>> paths_;
  std::vector<std::string> askedLocations_;
  std::unordered_map<std::string, std::unique_ptr<Resource>, IdHash> cache_;
  std::unordered_map<const Resource*, ResourceEntry*> origins_;
  std::unordered_set<const ResourceEntry*> soundEntries_;
};

}  // namespace Daxo
