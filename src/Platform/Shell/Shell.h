#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Opens pages, files and folders with the desktop's handler (xdg-open) and starts programs, always
// with an argument vector: every text is one argument and never goes through a shell.
class Shell {
 public:
  // Sees every request: the argument vector (the program first) and whether the program started.
  using Observer = std::function<void(const std::vector<std::string>& argv, bool started)>;

  // False when the text is not something to hand over (empty, control characters, a leading '-' that
  // xdg-open would read as an option) or the program cannot start. The handler's own result is not
  // waited for.
  static bool Open(const std::string& target);
  // A folder in the file manager; the same rules.
  static bool Explore(const std::string& folder);
  // Starts the program at an absolute path with the arguments as they are; false when the path is not
  // absolute or the program cannot be run. The program's own result is not waited for.
  static bool Start(const std::string& program, const std::vector<std::string>& arguments);

  // "http://" or "https://" with a host and no blank or control character.
  static bool IsWebAddress(const std::string& text);
  // An absolute '/'-separated path without "." or ".." parts that is the root or lies inside it.
  static bool IsInside(const std::string& path, const std::string& root);

  // Tests start a program of their own in place of xdg-open; empty restores xdg-open.
  static void SetProgramOverride(const std::string& path);
  // Tests see what the game opens and starts; an empty observer removes it.
  static void SetObserver(Observer observer);
};

}  // namespace Platform
