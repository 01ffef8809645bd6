#pragma once

#include <string>

namespace OrvaneTools {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  // The folder's name is the prefix and a random number.
  explicit TempDir(const std::string& prefix = "orvane-test-");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Whole-file helpers; a file's missing folders are made.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

 private:
  std::string path_;
};

// Reads a whole file; empty when it is missing.
std::string ReadWholeFile(const std::string& path);

}  // namespace OrvaneTools
