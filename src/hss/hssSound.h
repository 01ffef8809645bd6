#pragma once

#include <cstddef>
#include <cstdint>

namespace Daxo {
class Opus;
class Sound;
}  // namespace Daxo

// A sound source of the mixer: 8-bit or 16-bit PCM at any rate, mono or stereo, or an Ogg Opus
// stream decoded while it plays. The samples are borrowed from their resource unless owned.
class hssSound {
 public:
  hssSound();
  virtual ~hssSound();
  hssSound(const hssSound&) = delete;
  hssSound& operator=(const hssSound&) = delete;

  // A RIFF/WAVE image in memory: 0, or -10 (no image), -300 (no "fmt " at 12),
  // -100 (not 8/16 bits or not 1/2 channels), -200 (no "data" chunk inside the image).
  int LoadWave(const uint8_t* image, size_t size);
  // The engine's WAV resource: 0, or -10 (none), -100 (not 8/16 bits or not 1/2 channels).
  int LoadPcm(const Daxo::Sound* sound);
  // An Opus stream: 0, or -10 (none).
  int AttachOpus(const Daxo::Opus* opus);

  const uint8_t* samples = nullptr;
  uint8_t is8Bit = 0;
  uint8_t isStereo = 0;
  uint32_t rate = 0;
  uint64_t length = 0;  // frames
  uint32_t pan = 128;
  int32_t instanceLimit = -1;  // -1: no limit
  uint32_t stepRate = 0;
  uint8_t ownsSamples = 0;
  const Daxo::Opus* stream = nullptr;

 private:
  void Destroy();
};
