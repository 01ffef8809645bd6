/*
 * Opens a folder or an archive for a command line tool and looks one entry up in it, with failures
 * told on stderr and shown to the caller as null. The lookup makes its own resource system, opens
 * the location against it and returns both with the entry, so what the entry depends on travels
 * with it.
 */
#include "Location.h"

#include <cstdio>
#include <cstdlib>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/FSResourcePath.h"
#include "Daxo/ResourceSystem/ZipResourcePath.h"

namespace OrvaneData {

std::unique_ptr<Daxo::ResourcePath> OpenLocation(Daxo::ResourceSystem& system, const std::string& path) {
  Daxo::FileStatus status = Daxo::Path(path).GetStatus();
  if (status.kind != Daxo::FileStatus::kFound) {
    std::fprintf(stderr, "orvane-data: \"%s\" not found\n", path.c_str());
    return nullptr;
  }
  if (status.type == Daxo::FileStatus::kDirectory)
    return std::make_unique<Daxo::FSResourcePath>(&system, path);
  return std::make_unique<Daxo::ZipResourcePath>(&system, path);
}

LocatedEntry FindInLocation(const std::string& path, const std::string& id) {
  LocatedEntry found;
  if (!Daxo::ResourceSystem::IsValidId(id)) {
    std::fprintf(stderr, "orvane-data: \"%s\" is not a resource id\n", id.c_str());
    return found;
  }
  found.system = std::make_unique<Daxo::ResourceSystem>();
  found.location = OpenLocation(*found.system, path);
  // OpenLocation has already printed why, so nothing more is said here.
  if (!found.location) return found;
  found.entry = found.location->Find(id);
  if (!found.entry) std::fprintf(stderr, "orvane-data: no \"%s\" in \"%s\"\n", id.c_str(), path.c_str());
  return found;
}

void ReportFatalErrorsOnStderr() {
  Daxo::SetFatalReportHook([](const char* message, const char* detail) {
    if (detail)
      std::fprintf(stderr, "orvane-data: %s [%s]\n", message, detail);
    else
      std::fprintf(stderr, "orvane-data: %s\n", message);
    // Exiting inside the hook keeps control from going back to the engine code that reported the
    // error.
    std::exit(1);
  });
}

}  // namespace OrvaneData
