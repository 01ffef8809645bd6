/*
 * Turns failed folder lookups into fatal reports, so callers get a path back without checking for
 * errors. The lookups themselves are done by Folders; what is added here is the choice of message
 * and, for the documents folder, its creation.
 */
#include <errno.h>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Environment.h"
#include "Daxo/OS/Folders.h"

namespace Daxo {

std::string Environment::GetSavedGamesDirectory() {
  std::string path;
  if (!Daxo::Folders::GetSavedGamesDirectory(path)) {
    // The path tells two failures apart: empty means no location was found, otherwise it names the
    // folder that could not be made.
    if (path.empty())
      FATAL_ERROR_DETAIL("Daxo/OS/EnvironmentLinux", 39,
                         "Neither XDG_DATA_HOME nor HOME is set to an absolute path");
    FATAL_ERROR_DETAIL("Daxo/OS/EnvironmentLinux", 39, "Cannot create the folder \"%s\"", path.c_str());
  }
  return path;
}

std::string Environment::GetDocumentsDirectory() {
  std::string path;
  if (!Daxo::Folders::GetDocumentsDirectory(path))
    FATAL_ERROR_DETAIL("Daxo/OS/EnvironmentLinux", 39, "HOME is not set to an absolute path");
  // Known folders are created when missing.
  if (!Daxo::Folders::CreateFolder(path))
    FATAL_ERROR_DETAIL("Daxo/OS/EnvironmentLinux", 39, "Cannot create the folder \"%s\"", path.c_str());
  return path;
}

std::string Environment::GetExecutableDirectory() {
  std::string path;
  // The number printed is errno, so nothing that may change it can go between the lookup and the
  // report.
  if (!Daxo::Folders::GetExecutableDirectory(path))
    FATAL_ERROR_FORMAT("Daxo/OS/EnvironmentLinux", 54, "Windows error: %u", static_cast<unsigned>(errno));
  return path;
}

std::string Environment::GetResourceDirectory() {
  return GetExecutableDirectory();
}

std::string Environment::GetCurrentDirectory() {
  std::string path;
  if (!Daxo::Folders::GetCurrentDirectory(path))
    FATAL_ERROR_FORMAT("Daxo/OS/EnvironmentLinux", 65, "Windows error: %u", static_cast<unsigned>(errno));
  return path;
}

}  // namespace Daxo
