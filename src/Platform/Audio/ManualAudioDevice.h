#pragma once

#include <cstdint>
#include <vector>

#include "hss/hssMixDevice.h"

namespace Platform {

// An output with no sound card: nothing plays until the owner asks for buffers, and each request
// mixes the next 30 ms buffers on the caller's thread. Tests, fuzz targets and benchmarks use it.
class ManualAudioDevice : public hssMixDevice {
 public:
  ManualAudioDevice();
  ~ManualAudioDevice() override;

  int Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback, void* user) override;
  int Close() override;
  void Pause() override;
  void Resume() override;

  // Mixes `count` buffers and appends their samples; false (nothing mixed) while closed or paused.
  bool MixBuffers(uint32_t count, std::vector<int16_t>& out);

  bool isOpen() const { return open_; }
  uint16_t channels() const { return channels_; }

  // The factory that tests hand to hssDevice::SetFactory; the last device it made is `Last()`.
  static std::unique_ptr<hssDevice> Create();
  static ManualAudioDevice* Last();

 private:
  uint16_t channels_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace Platform
