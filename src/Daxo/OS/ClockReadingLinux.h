#pragma once

#include <time.h>

#include <cstdint>

namespace Daxo {

// A reading of one of the system's clocks, in nanoseconds.
inline uint64_t ReadClockNanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace Daxo
