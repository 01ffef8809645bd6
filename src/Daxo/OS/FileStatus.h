#pragma once

#include <cstdint>

namespace Daxo {

// What Path::GetStatus learns about a path.
struct FileStatus {
  enum Kind : uint8_t { kError = 0, kNotFound = 1, kFound = 2 };
  enum Type : uint8_t { kOther = 0, kRegularFile = 1, kDirectory = 2 };

  Kind kind = kError;
  Type type = kOther;  // meaningful only when found

  bool IsDirectory() const { return kind == kFound && type == kDirectory; }
  bool IsRegularFile() const { return kind == kFound && type == kRegularFile; }
};

}  // namespace Daxo
