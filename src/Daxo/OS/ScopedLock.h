#pragma once

#include "Daxo/OS/Mutex.h"

namespace Daxo {

// Holds a Mutex for its own lifetime.
class ScopedLock {
 public:
  explicit ScopedLock(Mutex* mutex) : mutex_(mutex) { mutex_->Enter(); }
  ~ScopedLock() { mutex_->Leave(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Mutex* mutex_;
};

}  // namespace Daxo
