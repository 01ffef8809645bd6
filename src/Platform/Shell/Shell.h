#pragma once

#include <string>

namespace Platform {

// Opens pages, files and folders with the desktop's handler (xdg-open), always with an argument
// vector: the text is one argument and never goes through a shell.
class Shell {
 public:
  // False when the text is not something to hand over (empty, control characters, a leading '-' that
  // xdg-open would read as an option) or the program cannot start. The handler's own result is not
  // waited for.
  static bool Open(const std::string& target);
  // A folder in the file manager; the same rules.
  static bool Explore(const std::string& folder);

  // "http://" or "https://" with a host and no blank or control character.
  static bool IsWebAddress(const std::string& text);
  // An absolute '/'-separated path without "." or ".." parts that is the root or lies inside it.
  static bool IsInside(const std::string& path, const std::string& root);

  // Tests start a program of their own in place of xdg-open; empty restores xdg-open.
  static void SetProgramOverride(const std::string& path);
};

}  // namespace Platform
