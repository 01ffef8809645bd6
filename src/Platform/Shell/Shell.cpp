/*
 * Hands pages, folders and programs to other processes without waiting for them to finish. Open
 * and Explore go through Launch, which picks the handler, while Start builds its own argument
 * vector. Both paths spawn only after their check passes, then tell the observer the outcome. The
 * program override and the observer are shared under one lock; IsWebAddress and IsInside only
 * examine text, and the opening functions do not call them.
 */
#include "Platform/Shell/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

std::mutex g_lock;
std::string g_program;
Shell::Observer g_observer;

bool IsPlainArgument(const std::string& text) {
  if (text.empty() || text[0] == '-') return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// Starts argv[0] (searched on the PATH when asked) and reaps it off the main thread, so that the game
// goes on while it runs.
bool Spawn(std::vector<std::string> argv, bool searchPath) {
  // The pointers refer into argv's own strings, so argv must stay unchanged until the spawn call
  // returns.
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  const int failed = searchPath
                         ? posix_spawnp(&pid, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ)
                         : posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ);
  if (failed != 0) return false;
  // A child that nobody waits for stays a zombie. The thread takes pid by value because it
  // outlives this call.
  std::thread([pid]() {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool Report(const std::vector<std::string>& argv, bool started) {
  Shell::Observer observer;
  {
    // Copied under the lock and called outside it, so an observer may itself open something or
    // call SetObserver without deadlock.
    std::lock_guard<std::mutex> lock(g_lock);
    observer = g_observer;
  }
  if (observer) observer(argv, started);
  return started;
}

bool Launch(const std::string& target) {
  std::string program;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    program = g_program.empty() ? "xdg-open" : g_program;
  }
  const std::vector<std::string> argv{program, target};
  // A refused target is not spawned but is still reported, with false.
  return Report(argv, IsPlainArgument(target) && Spawn(argv, true));
}

}  // namespace

bool Shell::Open(const std::string& target) {
  return Launch(target);
}

bool Shell::Explore(const std::string& folder) {
  return Launch(folder);
}

bool Shell::Start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Report(argv, !program.empty() && program[0] == '/' && Spawn(argv, false));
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
  // "/a/b/" gives "a", "b" and an empty last part, which is allowed; the empty part inside "/a//b"
  // is not.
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
  // The closing '/' keeps "/database" from counting as inside "/data".
  const std::string prefix = base == "/" ? base : base + "/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

void Shell::SetProgramOverride(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_program = path;
}

void Shell::SetObserver(Observer observer) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_observer = std::move(observer);
}

}  // namespace Platform
