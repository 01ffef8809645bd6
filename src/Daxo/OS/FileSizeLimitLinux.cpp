/*
 * Sets SIGXFSZ to be ignored process-wide, so no handler is needed.
 */
#include <signal.h>

#include "Daxo/OS/FileSizeLimit.h"

namespace Daxo {

void FileSizeLimit::FailWritesPastIt() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace Daxo
