#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "hss/hssDevice.h"

// What every output shares: the request it was opened with, the re-entrant device lock that is
// held while mixing, and the open and paused states.
class hssMixDevice : public hssDevice {
 public:
  void Lock() override {
    if (open_) lock_.lock();
  }
  void Unlock() override {
    if (open_) lock_.unlock();
  }
  bool IsPaused() const override { return paused_.load(); }

  uint32_t bufferCount() const { return bufferCount_; }
  uint32_t bufferBytes() const { return bufferBytes_; }

 protected:
  // Checks an Open request and takes its buffer sizes and callback: kOk, or the code Open returns.
  int Accept(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback, void* user);

  hssMixCallback callback_ = nullptr;
  void* user_ = nullptr;
  uint32_t bufferCount_ = 0;
  uint32_t bufferBytes_ = 0;
  // Re-entrant like the critical section it stands for.
  std::recursive_mutex lock_;
  std::atomic<bool> open_{false};
  std::atomic<bool> paused_{true};
};
