#pragma once

#include <memory>
#include <string>

#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourcePath.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

namespace OrvaneData {

// A folder or an archive opened as the game would open it, whatever the archive's extension.
// Null, with a message on stderr, when the path is neither.
std::unique_ptr<Daxo::ResourcePath> OpenLocation(Daxo::ResourceSystem& system, const std::string& path);

// One entry of an opened location; the entry lives as long as its location and system.
struct LocatedEntry {
  std::unique_ptr<Daxo::ResourceSystem> system;
  std::unique_ptr<Daxo::ResourcePath> location;
  Daxo::ResourceEntry* entry = nullptr;
};

// Opens the location at `path` and looks `id` up in it. The entry is null, with a message on stderr,
// when `id` is no resource id, the location cannot be opened or it holds no such entry.
LocatedEntry FindInLocation(const std::string& path, const std::string& id);

// Fatal reports of the engine end the tool with the report on stderr and status 1.
void ReportFatalErrorsOnStderr();

}  // namespace OrvaneData
