/*
 * Picks the output device a speaker opens and sizes its buffers; the factories sit in atomics
 * because they are shared by the whole process.
 */
#include "hss/hssDevice.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<hssDevice::Factory> deviceFactory{nullptr};
std::atomic<hssDevice::Factory> registeredOutput{nullptr};
}  // namespace

hssDevice::~hssDevice() = default;

uint32_t hssDevice::BufferCount(uint32_t rate, uint32_t requestedFrames) {
  if (rate == 0) return 4;
  // Works in whole milliseconds: 24000 frames at 48000 Hz are 500 ms, giving 16 buffers.
  uint64_t count = static_cast<uint64_t>(requestedFrames) * 1000 / rate / 30;
  return static_cast<uint32_t>(std::clamp<uint64_t>(count, 4, 32));
}

uint32_t hssDevice::BufferBytes(uint32_t rate, uint16_t channels) {
  // 30 ms of 44100 Hz mono is 2646 bytes, rounded up to 2648.
  uint64_t bytes = static_cast<uint64_t>(rate) * channels * 2 * 30 / 1000;
  return static_cast<uint32_t>((bytes + 7) & ~uint64_t{7});
}

std::unique_ptr<hssDevice> hssDevice::Create() {
  if (Factory factory = deviceFactory.load()) return factory();
  if (Factory factory = registeredOutput.load()) return factory();
  return nullptr;
}

void hssDevice::RegisterOutput(Factory factory) {
  registeredOutput.store(factory);
}

void hssDevice::SetFactory(Factory factory) {
  deviceFactory.store(factory);
}
