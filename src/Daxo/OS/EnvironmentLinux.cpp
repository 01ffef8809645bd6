#include <errno.h>

#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Environment.h"
#include "Platform/Folders.h"

namespace Daxo {

std::string Environment::GetSavedGamesDirectory() {
  std::string path;
  if (!Platform::Folders::GetSavedGamesDirectory(path)) FATAL_ERROR("Daxo/OS/EnvironmentLinux", 39);
  return path;
}

std::string Environment::GetDocumentsDirectory() {
  std::string path;
  // Known folders are created when missing.
  if (!Platform::Folders::GetDocumentsDirectory(path) || !Platform::Folders::CreateFolder(path))
    FATAL_ERROR("Daxo/OS/EnvironmentLinux", 39);
  return path;
}

std::string Environment::GetExecutableDirectory() {
  std::string path;
  if (!Platform::Folders::GetExecutableDirectory(path))
    FATAL_ERROR_FORMAT("Daxo/OS/EnvironmentLinux", 54, "Windows error: %u", static_cast<unsigned>(errno));
  return path;
}

std::string Environment::GetResourceDirectory() {
  return GetExecutableDirectory();
}

std::string Environment::GetCurrentDirectory() {
  std::string path;
  if (!Platform::Folders::GetCurrentDirectory(path))
    FATAL_ERROR_FORMAT("Daxo/OS/EnvironmentLinux", 65, "Windows error: %u", static_cast<unsigned>(errno));
  return path;
}

}  // namespace Daxo
