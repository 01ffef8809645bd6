#include "Platform/Shell/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace Platform {

namespace {

std::mutex g_lock;
std::string g_program;

bool IsPlainArgument(const std::string& text) {
  if (text.empty() || text[0] == '-') return false;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool Launch(const std::string& target) {
  if (!IsPlainArgument(target)) return false;
  std::string program;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    program = g_program.empty() ? "xdg-open" : g_program;
  }
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open returns once the handler runs; reaping it off the main thread keeps the game going.
  std::thread([pid]() {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool Shell::Open(const std::string& target) {
  return Launch(target);
}

bool Shell::Explore(const std::string& folder) {
  return Launch(folder);
}

bool Shell::IsWebAddress(const std::string& text) {
  size_t start = 0;
  if (text.rfind("https://", 0) == 0) {
    start = 8;
  } else if (text.rfind("http://", 0) == 0) {
    start = 7;
  } else {
    return false;
  }
  if (text.size() <= start || text[start] == '/') return false;
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool Shell::IsInside(const std::string& path, const std::string& root) {
  if (root.empty() || root[0] != '/' || path.empty() || path[0] != '/') return false;
  // Every part of the path is a plain name.
  size_t i = 0;
  while (i < path.size()) {
    size_t next = path.find('/', i + 1);
    if (next == std::string::npos) next = path.size();
    const std::string part = path.substr(i + 1, next - i - 1);
    if (part == "." || part == "..") return false;
    if (part.empty() && next != path.size()) return false;
    i = next;
  }
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (path == base || path == base + "/") return true;
  const std::string prefix = base == "/" ? base : base + "/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

void Shell::SetProgramOverride(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_program = path;
}

}  // namespace Platform
