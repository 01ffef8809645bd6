#pragma once

#include <cstdint>
#include <memory>

struct hssFormat {
  uint32_t rate;
  uint16_t channels;
};

// Fills one buffer of 16-bit samples; called once per 30 ms buffer with the device lock held.
using hssMixCallback = void (*)(void* user, void* buffer, uint32_t byteCount);

// The output device the speaker feeds. Every buffer holds 30 ms; the device asks the mix
// callback for the next one whenever one has been played.
class hssDevice {
 public:
  // Return codes of Open and Close.
  static constexpr int kOk = 0;
  static constexpr int kBadFormat = -1;  // no format, no callback, not 1 or 2 channels, or no device
  static constexpr int kAlreadyOpen = -2;
  static constexpr int kNotOpen = -3;
  static constexpr int kNoThread = -4;
  static constexpr int kOutOfMemory = -10;

  virtual ~hssDevice();
  virtual int Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback,
                   void* user) = 0;
  virtual int Close() = 0;
  // Enter and leave the device lock; nothing while the device is closed.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual bool IsPaused() const = 0;

  // How many 30 ms buffers a request of that many frames asks for: 4 to 32.
  static uint32_t BufferCount(uint32_t rate, uint32_t requestedFrames);
  // Bytes of one 30 ms buffer, rounded up to a multiple of 8.
  static uint32_t BufferBytes(uint32_t rate, uint16_t channels);

  // The device a speaker opens: the one a test put in place, else the output the program registered
  // at start-up, else none (the speaker then stays closed).
  using Factory = std::unique_ptr<hssDevice> (*)();
  static std::unique_ptr<hssDevice> Create();
  static void RegisterOutput(Factory factory);
  static void SetFactory(Factory factory);  // null restores the registered output
};

// Holds the device lock for a scope.
class hssDeviceLock {
 public:
  explicit hssDeviceLock(hssDevice* device) : device_(device) {
    if (device_) device_->Lock();
  }
  ~hssDeviceLock() {
    if (device_) device_->Unlock();
  }
  hssDeviceLock(const hssDeviceLock&) = delete;
  hssDeviceLock& operator=(const hssDeviceLock&) = delete;

 private:
  hssDevice* device_;
};
