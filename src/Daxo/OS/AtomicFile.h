#pragma once

#include <cstddef>
#include <string>

namespace Daxo {

// Whole-file writes that never leave a half-written file: the bytes go to a temporary file in the
// same folder ("<name>.tmp-" and six letters or digits), are flushed, the temporary file is renamed
// over the target and the folder is flushed. Temporaries of the same target that a killed write left
// behind are removed by the next write of it.
class AtomicFile {
 public:
  // False on any failure (create, write, flush, rename); the old file is then untouched.
  static bool Write(const std::string& path, const void* data, size_t size);
  static bool Write(const std::string& path, const std::string& bytes) {
    return Write(path, bytes.data(), bytes.size());
  }

  // Removes from the folder the temporaries that killed writes left of every file the filter takes
  // (by its name in the folder), for a start-up, when no write of those files is under way. Nothing
  // else goes: no file of another name pattern, no folder, nothing through a link.
  using TargetFilter = bool (*)(const std::string& name);
  static void RemoveStaleTemporaries(const std::string& folder, TargetFilter isTarget);

  // Tests make writes fail: the injector is asked for every write and a true answer fails it
  // after the temporary file was created (tests run as root, so permissions prove nothing).
  using FailureInjector = bool (*)(const std::string& path);
  static void SetFailureInjector(FailureInjector injector);
};

}  // namespace Daxo
