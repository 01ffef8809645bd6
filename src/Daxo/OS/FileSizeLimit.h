#pragma once

namespace Daxo {

// The process's limit on the size of the files it writes (`ulimit -f`). A write past it raises
// SIGXFSZ, whose default ends the process at once, taking all play since the last save with it.
class FileSizeLimit {
 public:
  // From now on a write past the limit fails with EFBIG instead, and every writer takes that as the
  // failed write it is: a save that cannot be written says so and the game plays on.
  static void FailWritesPastIt();
};

}  // namespace Daxo
