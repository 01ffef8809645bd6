/*
 * Runs the mixer callback on demand instead of for a sound card. Open prepares one buffer and
 * leaves the device paused, Resume lets MixBuffers run, and each mix fills that buffer and copies
 * it to the end of the caller's samples. Close, Pause, Resume and each mix take lock_.
 */
#include "Platform/Audio/ManualAudioDevice.h"

#include <atomic>
#include <cstring>

namespace Platform {

namespace {
std::atomic<ManualAudioDevice*> lastDevice{nullptr};
}

ManualAudioDevice::ManualAudioDevice() = default;

ManualAudioDevice::~ManualAudioDevice() {
  ManualAudioDevice* self = this;
  // Clears the pointer only if it still names this device: with A made before B, destroying A
  // leaves Last() at B.
  lastDevice.compare_exchange_strong(self, nullptr);
}

std::unique_ptr<hssDevice> ManualAudioDevice::Create() {
  auto device = std::make_unique<ManualAudioDevice>();
  lastDevice.store(device.get());
  return device;
}

ManualAudioDevice* ManualAudioDevice::Last() {
  return lastDevice.load();
}

int ManualAudioDevice::Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback,
                            void* user) {
  if (int result = Accept(format, requestedFrames, callback, user); result != kOk) return result;
  channels_ = format->channels;
  buffer_.assign(bufferBytes_, 0);
  open_ = true;
  paused_ = true;
  return kOk;
}

int ManualAudioDevice::Close() {
  if (!open_) return kNotOpen;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  open_ = false;
  paused_ = true;
  return kOk;
}

void ManualAudioDevice::Pause() {
  if (!open_) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  paused_ = true;
}

void ManualAudioDevice::Resume() {
  if (!open_) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  paused_ = false;
}

bool ManualAudioDevice::MixBuffers(uint32_t count, std::vector<int16_t>& out) {
  if (!open_ || paused_) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::lock_guard<std::recursive_mutex> guard(lock_);  // released even when the mix reports a fatal error
    callback_(user_, buffer_.data(), bufferBytes_);
    size_t at = out.size();
    out.resize(at + bufferBytes_ / 2);
    // Copies whole samples only: a 5-byte buffer would add 2 samples and copy 4 bytes, staying
    // inside the room just made.
    std::memcpy(out.data() + at, buffer_.data(), bufferBytes_ / 2 * 2);
  }
  return true;
}

}  // namespace Platform
