#pragma once

#include <mutex>

namespace Daxo {

// The program's lock. Re-entrant on the owning thread, as a critical section is.
class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace Daxo
