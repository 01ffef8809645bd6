#pragma once

#include <string>

namespace Daxo {

// The known locations of the user and of the program, as '/'-separated UTF-8 paths.
// A location that cannot be determined is a fatal report.
class Environment {
 public:
  static std::string GetSavedGamesDirectory();
  static std::string GetDocumentsDirectory();
  static std::string GetExecutableDirectory();
  static std::string GetResourceDirectory();
  static std::string GetCurrentDirectory();
};

}  // namespace Daxo
