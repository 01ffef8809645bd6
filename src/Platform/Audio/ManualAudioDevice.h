#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "hss/hssDevice.h"

namespace Platform {

// An output with no sound card: nothing plays until the owner asks for buffers, and each request
// mixes the next 30 ms buffers on the caller's thread. Tests, fuzz targets and benchmarks use it.
class ManualAudioDevice : public hssDevice {
 public:
  ManualAudioDevice();
  ~ManualAudioDevice() override;

  int Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback, void* user) override;
  int Close() override;
  void Lock() override;
  void Unlock() override;
  void Pause() override;
  void Resume() override;
  bool IsPaused() const override { return paused_; }

  // Mixes `count` buffers and appends their samples; false (nothing mixed) while closed or paused.
  bool MixBuffers(uint32_t count, std::vector<int16_t>& out);

  bool isOpen() const { return open_; }
  uint32_t bufferCount() const { return bufferCount_; }
  uint32_t bufferBytes() const { return bufferBytes_; }
  uint16_t channels() const { return channels_; }

  // The factory that tests hand to hssDevice::SetFactory; the last device it made is `Last()`.
  static std::unique_ptr<hssDevice> Create();
  static ManualAudioDevice* Last();

 private:
  hssMixCallback callback_ = nullptr;
  void* user_ = nullptr;
  uint32_t bufferCount_ = 0;
  uint32_t bufferBytes_ = 0;
  uint16_t channels_ = 0;
  std::vector<uint8_t> buffer_;
  std::recursive_mutex lock_;  // re-entrant, like the device lock of the real output
  bool open_ = false;
  bool paused_ = true;
};

}  // namespace Platform
