/*
 * Writes the calling thread's stack, at most its 128 innermost frames, as text over whatever the
 * path held.
 */
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Daxo/Memory/CrashRecord.h"

namespace Daxo {

void WriteCrashRecord(const char* path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  static const char head[] = "Orvane 1.9.4 crash record: backtrace of the reporting thread\n";
  if (::write(fd, head, sizeof(head) - 1) < 0) {
    ::close(fd);
    return;
  }
  void* frames[128];
  // The symbols go straight to the descriptor without malloc, so a damaged heap matters less.
  int count = ::backtrace(frames, 128);
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
}

}  // namespace Daxo
