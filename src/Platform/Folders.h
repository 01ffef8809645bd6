#pragma once

#include <string>

namespace Platform {

// The known folders of the user and the program, as '/'-separated UTF-8 paths without a trailing '/'.
// "Saved Games" is $XDG_DATA_HOME (default ~/.local/share); "Documents" the XDG documents folder.
class Folders {
 public:
  // Each answers false when the folder cannot be determined or created.
  static bool GetSavedGamesDirectory(std::string& out);
  static bool GetDocumentsDirectory(std::string& out);
  static bool GetExecutableDirectory(std::string& out);
  static bool GetCurrentDirectory(std::string& out);

  // Creates one folder level; an existing folder is success.
  static bool CreateFolder(const std::string& path);

  // Tests put the user's folders elsewhere; an empty text restores the real ones.
  static void SetSavedGamesOverride(const std::string& path);
  static void SetDocumentsOverride(const std::string& path);
};

}  // namespace Platform
