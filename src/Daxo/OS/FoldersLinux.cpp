/*
 * Finds the user's and the program's folders from overrides, environment variables, a
 * user-dirs.dirs file and the kernel. An override wins over the environment, and a default below
 * HOME comes last; a variable that holds no absolute path counts as unset. The saved-games folder
 * is created on the way, while the documents folder is only named. One lock guards both overrides.
 */
#include "Daxo/OS/Folders.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "Daxo/OS/FileHandle.h"

namespace Daxo {

namespace {

std::mutex overrideLock;
std::string savedGamesOverride;
std::string documentsOverride;

// Stops at one character so that the root survives: "/a//" becomes "/a" and "//" becomes "/".
// Empty text stays empty, which is how the setters clear an override.
std::string TrimTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Home(std::string& out) {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return false;
  out = TrimTrailingSlashes(home);
  return true;
}

bool CreateFolderTree(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  // Runs up to and including the length, so the last folder is made too: "/a/b" creates "/a" at i
  // = 2 and "/a/b" at i = 4.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!Folders::CreateFolder(path.substr(0, i))) return false;
    }
  }
  return true;
}

// XDG_DOCUMENTS_DIR from the environment or from user-dirs.dirs ("$HOME/..." or an absolute path).
bool XdgDocuments(const std::string& home, std::string& out) {
  if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && env[0] == '/') {
    out = TrimTrailingSlashes(env);
    return true;
  }
  std::string config;
  if (const char* xdgConfig = std::getenv("XDG_CONFIG_HOME"); xdgConfig && xdgConfig[0] == '/')
    config = xdgConfig;
  else
    config = home + "/.config";
  // Only a regular file: a FIFO there would stall the start-up.
  std::vector<uint8_t> bytes;
  if (!Daxo::FileHandle::ReadWholeFile(config + "/user-dirs.dirs", bytes)) return false;
  return Folders::ParseUserDirsDocuments(std::string(bytes.begin(), bytes.end()), home, out);
}

}  // namespace

bool Folders::ParseUserDirsDocuments(const std::string& text, const std::string& home, std::string& out) {
  std::istringstream file(text);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(file, line)) {
    // The key includes the opening quote and must start the line, so comments and indented lines
    // are passed over. The first match decides the outcome.
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t end = line.find('"', key.size());
    if (end == std::string::npos) return false;
    std::string value = line.substr(key.size(), end - key.size());
    // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
    if (value.compare(0, 5, "$HOME") == 0)
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      return false;
    out = TrimTrailingSlashes(value);
    return true;
  }
  return false;
}

bool Folders::CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  // EEXIST does not tell what is there. The stat follows links, so a link to a folder passes and a
  // plain file fails.
  if (errno != EEXIST) return false;
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Folders::GetSavedGamesDirectory(std::string& out) {
  {
    // Held during CreateFolderTree as well. This mutex is not re-entrant, so nothing called from
    // there may use the override setters or the getters that lock it.
    std::lock_guard<std::mutex> guard(overrideLock);
    if (!savedGamesOverride.empty()) {
      out = savedGamesOverride;
      return CreateFolderTree(out);
    }
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    out = TrimTrailingSlashes(xdg);
  } else {
    std::string home;
    if (!Home(home)) return false;
    out = home + "/.local/share";
  }
  return CreateFolderTree(out);
}

bool Folders::GetDocumentsDirectory(std::string& out) {
  {
    std::lock_guard<std::mutex> guard(overrideLock);
    if (!documentsOverride.empty()) {
      out = documentsOverride;
      return true;
    }
  }
  std::string home;
  if (!Home(home)) return false;
  if (!XdgDocuments(home, out)) out = home + "/Documents";
  return true;
}

bool Folders::GetExecutableDirectory(std::string& out) {
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer is
  // refused as possibly cut.
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return false;
  std::string path(buffer.data(), static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  // For a program directly in the root, such as "/game", the cut at 0 would leave an empty text.
  out = slash == 0 ? std::string("/") : path.substr(0, slash);
  return true;
}

bool Folders::GetCurrentDirectory(std::string& out) {
  std::vector<char> buffer(PATH_MAX + 1);
  if (!::getcwd(buffer.data(), buffer.size())) return false;
  out = buffer.data();
  return true;
}

void Folders::SetSavedGamesOverride(const std::string& path) {
  std::lock_guard<std::mutex> guard(overrideLock);
  savedGamesOverride = TrimTrailingSlashes(path);
}

void Folders::SetDocumentsOverride(const std::string& path) {
  std::lock_guard<std::mutex> guard(overrideLock);
  documentsOverride = TrimTrailingSlashes(path);
}

}  // namespace Daxo
