#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "hss/hssChannel.h"
#include "hss/hssDevice.h"

class hssSound;

// The mixer: 16 channels mixed into 16-bit PCM at 48,000 Hz, mono or stereo, fed to an output
// device one 30 ms buffer at a time. Channel state changes take the device lock.
class hssSpeaker {
 public:
  static constexpr int kChannelCount = 16;
  static constexpr int kRefused = -1000;
  static constexpr uint32_t kOutputRate = 48000;

  explicit hssSpeaker(uint32_t bufferMilliseconds);
  virtual ~hssSpeaker();
  hssSpeaker(const hssSpeaker&) = delete;
  hssSpeaker& operator=(const hssSpeaker&) = delete;

  // 0, -2 when already open, or the device's error (the speaker then stays closed).
  int Open(bool stereoOutput);
  int Close();

  // The channel index, or -1000 when the speaker is closed, the sound empty, no channel free or
  // the sound's instance limit reached.
  int Play(hssSound* sound, uint32_t volume, bool loop, bool musicGroup);

  void SetEffectsVolume(uint32_t value);
  void SetMusicVolume(uint32_t value);
  // Indexes outside the channels are ignored.
  void PauseChannel(int index);
  void ResumeChannel(int index);
  void StopChannel(int index);

  static void MixTrampoline(void* user, void* buffer, uint32_t byteCount);
  void Mix(void* buffer, uint32_t byteCount);

  bool IsOpen() const { return open != 0; }
  hssDevice* GetDevice() const { return device.get(); }
  int GetChannelCount() const { return channelCount; }
  // Null outside 0..channel count - 1.
  hssChannel* GetChannel(int index) const;

  std::unique_ptr<hssDevice> device;
  uint8_t open = 0;
  int channelCount = 0;
  std::unique_ptr<hssChannel[]> channels;
  std::array<hssChannel*, kChannelCount> activeList{};
  uint32_t musicVolume = 256;
  uint32_t effectsVolume = 256;
  uint32_t outputRate = kOutputRate;
  uint8_t stereo = 0;
  uint32_t bufferMilliseconds;

 private:
  void MixChannels(int16_t* out, uint32_t frames, int activeCount);
};
