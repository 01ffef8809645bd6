#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "hss/hssDevice.h"

namespace Platform {

// The mixer's output on an SDL2 audio device. A ring of 30 ms buffers sits between the mixer and
// SDL's callback, which asks for whatever size SDL chose: the callback copies from the buffers
// queued ahead, and every buffer it finishes wakes the feeder thread, which mixes the next one
// under the device lock. The queue starts with silence in every buffer.
class SdlAudioDevice : public hssDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;

  int Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback, void* user) override;
  int Close() override;
  void Lock() override;
  void Unlock() override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override { return paused_.load(); }

  uint32_t bufferCount() const { return bufferCount_; }
  // How often SDL asked for more than the mixer had queued (and got silence for the rest).
  uint32_t underruns() const { return underruns_.load(); }
  uint32_t bufferBytes() const { return bufferBytes_; }

 private:
  static void SdlCallback(void* user, uint8_t* stream, int length);
  void Play(uint8_t* stream, uint32_t length);
  void Feed();

  uint32_t deviceId_ = 0;
  hssMixCallback callback_ = nullptr;
  void* user_ = nullptr;
  uint32_t bufferCount_ = 0;
  uint32_t bufferBytes_ = 0;
  std::vector<uint8_t> memory_;

  // The device lock: held while mixing and by every channel change; re-entrant like the critical
  // section it stands for.
  std::recursive_mutex lock_;

  // The ring, guarded by queueMutex_: `queued_` buffers from `head_` on are mixed and waiting;
  // the first of them is played from `playOffset_`.
  std::mutex queueMutex_;
  std::condition_variable bufferDone_;
  uint32_t head_ = 0;
  uint32_t queued_ = 0;
  uint32_t playOffset_ = 0;
  bool quit_ = false;

  std::thread feeder_;
  std::atomic<uint32_t> underruns_{0};
  std::atomic<bool> open_{false};
  std::atomic<bool> paused_{true};
  bool subsystemStarted_ = false;
};

}  // namespace Platform
