#include "Platform/Audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

namespace Platform {

SdlAudioDevice::SdlAudioDevice() = default;

std::unique_ptr<hssDevice> SdlAudioDevice::Create() {
  return std::make_unique<SdlAudioDevice>();
}

SdlAudioDevice::~SdlAudioDevice() {
  if (open_) Close();
}

int SdlAudioDevice::Open(const hssFormat* format, uint32_t requestedFrames, hssMixCallback callback,
                         void* user) {
  if (int result = Accept(format, requestedFrames, callback, user); result != kOk) return result;
  try {
    memory_.assign(size_t{bufferCount_} * bufferBytes_, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  head_ = 0;
  queued_ = bufferCount_;  // every buffer starts queued with silence
  playOffset_ = 0;
  quit_ = false;
  paused_ = true;

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return kBadFormat;
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format->rate);
  want.format = AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(format->channels);
  want.samples = 0;  // SDL picks its own callback size
  want.callback = &SdlAudioDevice::SdlCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Rate, format and channels stay as asked; SDL converts for the hardware when it must.
  deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (deviceId_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return kBadFormat;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  waitsForMixer_ = driver != nullptr && std::strcmp(driver, "disk") == 0;

  try {
    feeder_ = std::thread(&SdlAudioDevice::Feed, this);
  } catch (const std::system_error&) {
    SDL_CloseAudioDevice(deviceId_);
    deviceId_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return kNoThread;
  }
  open_ = true;
  return kOk;
}

int SdlAudioDevice::Close() {
  if (!open_) return kNotOpen;
  {
    std::lock_guard<std::mutex> guard(queueMutex_);
    quit_ = true;
  }
  bufferDone_.notify_all();
  bufferMixed_.notify_all();
  feeder_.join();                   // never with the device lock held
  SDL_CloseAudioDevice(deviceId_);  // waits for a callback in progress
  deviceId_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
  memory_.clear();
  memory_.shrink_to_fit();
  open_ = false;
  paused_ = true;
  return kOk;
}

void SdlAudioDevice::Pause() {
  if (!open_ || paused_) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // First release a callback that waits for the mixer: the feeder cannot mix while this thread holds
  // the device lock, and SDL's pause waits for the callback.
  {
    std::lock_guard<std::mutex> queueGuard(queueMutex_);
    paused_ = true;
  }
  bufferMixed_.notify_all();
  SDL_PauseAudioDevice(deviceId_, 1);
}

void SdlAudioDevice::Resume() {
  if (!open_ || !paused_) return;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    {
      std::lock_guard<std::mutex> queueGuard(queueMutex_);
      paused_ = false;
    }
    SDL_PauseAudioDevice(deviceId_, 0);
  }
  bufferDone_.notify_all();
}

void SdlAudioDevice::SdlCallback(void* user, uint8_t* stream, int length) {
  static_cast<SdlAudioDevice*>(user)->Play(stream, static_cast<uint32_t>(std::max(length, 0)));
}

// On SDL's audio thread: copies queued buffers out, and waits for the mixer only where SDL writes a
// file.
void SdlAudioDevice::Play(uint8_t* stream, uint32_t length) {
  uint32_t finished = 0;
  {
    std::unique_lock<std::mutex> guard(queueMutex_);
    while (length > 0) {
      if (queued_ == 0) {
        if (waitsForMixer_ && !paused_ && !quit_) {
          bufferDone_.notify_one();  // the feeder may be waiting for the buffers finished above
          ++mixerWaits_;
          bufferMixed_.wait(guard, [this] { return queued_ > 0 || paused_ || quit_; });
          continue;
        }
        ++underruns_;
        std::memset(stream, 0, length);  // the mixer fell behind: silence rather than old data
        break;
      }
      const uint8_t* buffer = memory_.data() + size_t{head_} * bufferBytes_;
      uint32_t count = std::min(length, bufferBytes_ - playOffset_);
      std::memcpy(stream, buffer + playOffset_, count);
      stream += count;
      length -= count;
      playOffset_ += count;
      if (playOffset_ == bufferBytes_) {
        playOffset_ = 0;
        head_ = (head_ + 1) % bufferCount_;
        --queued_;
        ++finished;
        ++buffersPlayed_;
      }
    }
  }
  if (finished) bufferDone_.notify_one();
}

void SdlAudioDevice::Feed() {
  for (;;) {
    uint32_t slot;
    {
      std::unique_lock<std::mutex> guard(queueMutex_);
      bufferDone_.wait(guard, [this] { return quit_ || (!paused_ && queued_ < bufferCount_); });
      if (quit_) return;
      slot = (head_ + queued_) % bufferCount_;
    }
    {
      std::lock_guard<std::recursive_mutex> guard(lock_);
      // A pause that came while waiting for the lock leaves this buffer for later.
      if (paused_) continue;
      callback_(user_, memory_.data() + size_t{slot} * bufferBytes_, bufferBytes_);
    }
    {
      std::lock_guard<std::mutex> guard(queueMutex_);
      ++queued_;
    }
    bufferMixed_.notify_one();
  }
}

}  // namespace Platform
