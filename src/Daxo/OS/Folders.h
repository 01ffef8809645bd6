#pragma once

#include <string>

namespace Daxo {

// The known folders of the user and the program, as '/'-separated UTF-8 paths without a trailing '/'.
// "Saved Games" is $XDG_DATA_HOME (default ~/.local/share); "Documents" the XDG documents folder.
class Folders {
 public:
  // Each answers false when the folder cannot be determined or created; `out` then holds the folder
  // that could not be created, and is untouched when none could be determined.
  static bool GetSavedGamesDirectory(std::string& out);
  static bool GetDocumentsDirectory(std::string& out);
  static bool GetExecutableDirectory(std::string& out);
  static bool GetCurrentDirectory(std::string& out);

  // The documents folder that the text of a user-dirs.dirs names ("$HOME/..." or an absolute path);
  // false when it names none.
  static bool ParseUserDirsDocuments(const std::string& text, const std::string& home, std::string& out);

  // Creates one folder level; an existing folder is success.
  static bool CreateFolder(const std::string& path);

  // Tests put the user's folders elsewhere; an empty text restores the real ones.
  static void SetSavedGamesOverride(const std::string& path);
  static void SetDocumentsOverride(const std::string& path);
};

}  // namespace Daxo
