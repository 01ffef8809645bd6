#pragma once

#include <string>

namespace OrvaneTest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Whole-file helpers for fixtures.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

 private:
  std::string path_;
};

// Reads a whole file; empty when it is missing.
std::string ReadWholeFile(const std::string& path);

// The folder of committed fixtures (tests/fixtures).
std::string FixturePath(const std::string& name);

}  // namespace OrvaneTest
