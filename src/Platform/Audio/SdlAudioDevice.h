#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "hss/hssMixDevice.h"

namespace Platform {

// The mixer's output on an SDL2 audio device. A ring of 30 ms buffers sits between the mixer and
// SDL's callback, which asks for whatever size SDL chose: the callback copies from the buffers
// queued ahead, and every buffer it finishes wakes the feeder thread, which mixes the next one
// under the device lock. The queue starts with silence in every buffer.
//
// SDL's "disk" driver writes to a file, which has no deadline: there the callback waits for the
// mixer instead of playing silence, so that what is written has no gaps however busy the machine.
class SdlAudioDevice : public hssMixDevice {
 public:
  SdlAudioDevice();
  ~SdlAudioDevice() override;
  // The factory the program registers as the mixer's output.
  static std::unique_ptr<hssDevice> Create();

  int Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback, void* user) override;
  int Close() override;
  void Pause() override;
  void Resume() override;

  // How often SDL asked for more than the mixer had queued (and got silence for the rest).
  uint32_t underruns() const { return underruns_.load(); }
  // How often SDL asked for more than was queued where it writes a file, and waited for the mixer.
  uint32_t mixerWaits() const { return mixerWaits_.load(); }
  // How many buffers SDL has taken in full, the silent ones the queue starts with included.
  uint64_t buffersPlayed() const { return buffersPlayed_.load(); }

 private:
  static void SdlCallback(void* user, uint8_t* stream, int length);
  void Play(uint8_t* stream, uint32_t length);
  void Feed();

  uint32_t deviceId_ = 0;
  std::vector<uint8_t> memory_;

  // The ring, guarded by queueMutex_: `queued_` buffers from `head_` on are mixed and waiting;
  // the first of them is played from `playOffset_`.
  std::mutex queueMutex_;
  std::condition_variable bufferDone_;
  std::condition_variable bufferMixed_;
  uint32_t head_ = 0;
  uint32_t queued_ = 0;
  uint32_t playOffset_ = 0;
  bool quit_ = false;
  bool waitsForMixer_ = false;

  std::thread feeder_;
  std::atomic<uint32_t> underruns_{0};
  std::atomic<uint32_t> mixerWaits_{0};
  std::atomic<uint64_t> buffersPlayed_{0};
  bool subsystemStarted_ = false;
};

}  // namespace Platform
