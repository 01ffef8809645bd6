/*
 * Points a sound at its audio, either PCM samples or an Opus stream, and records the format fields
 * that hssSpeaker::Play copies into a channel. Each loader first drops the previous samples and
 * stream, so a failed load leaves no source to play. The new source is borrowed, so it must
 * outlive both the sound and the channels playing it.
 */
#include "hss/hssSound.h"

#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/Sound/Sound.h"

hssSound::hssSound() = default;

hssSound::~hssSound() {
  Destroy();
}

void hssSound::Destroy() {
  if (ownsSamples) delete[] samples;
  samples = nullptr;
  ownsSamples = 0;
}

int hssSound::LoadWave(const uint8_t* image, size_t size) {
  Destroy();
  stream = nullptr;
  if (!image) return -10;
  Daxo::ByteCursor cursor(image, size);
  cursor.Seek(12);
  if (!cursor.Tag("fmt ")) return -300;
  uint32_t formatSize = cursor.U32();
  cursor.Seek(22);
  uint16_t channels = cursor.U16();
  uint32_t sampleRate = cursor.U32();
  cursor.Seek(34);
  uint16_t bits = cursor.U16();
  if (!cursor.Ok() || (bits != 8 && bits != 16) || (channels != 1 && channels != 2)) return -100;

  // Walk the chunks behind the format chunk up to "data"; every size must stay inside the image.
  uint64_t offset = 20 + static_cast<uint64_t>(formatSize);
  for (;;) {
    if (!cursor.Has(offset, 8)) return -200;
    cursor.Seek(offset);
    bool isData = cursor.Tag("data");
    uint32_t chunkSize = cursor.U32();
    if (!cursor.Has(offset + 8, chunkSize)) return -200;
    if (isData) {
      samples = image + offset + 8;
      uint64_t frames = chunkSize;
      // Bytes become frames: 4000 bytes of 16-bit stereo are 1000 frames, and an incomplete last
      // frame is dropped.
      if (bits == 16) frames /= 2;
      if (channels == 2) frames /= 2;
      is8Bit = bits == 8;
      isStereo = channels == 2;
      rate = sampleRate;
      stepRate = sampleRate;
      length = frames;
      return 0;
    }
    offset += 8 + static_cast<uint64_t>(chunkSize);
  }
}

int hssSound::LoadPcm(const Daxo::Sound* sound) {
  Destroy();
  stream = nullptr;
  if (!sound) return -10;
  if ((sound->bitsPerSample != 8 && sound->bitsPerSample != 16) ||
      (sound->channelCount != 1 && sound->channelCount != 2))
    return -100;
  samples = sound->samples.data();
  is8Bit = sound->bitsPerSample == 8;
  isStereo = sound->channelCount == 2;
  rate = sound->rate;
  stepRate = sound->rate;
  uint64_t frames = sound->samples.size();
  if (!is8Bit) frames /= 2;
  if (isStereo) frames /= 2;
  length = frames;
  return 0;
}

int hssSound::AttachOpus(const Daxo::Opus* opus) {
  Destroy();
  stream = nullptr;
  if (!opus) return -10;
  stream = opus;
  rate = 48000;
  stepRate = 48000;
  // Frames the listener hears: 48312 samples with a pre-skip of 312 give 48000. The mixer adds the
  // pre-skip back when it looks up a decoded sample.
  length = opus->totalSamples - opus->preSkip;  // the loader refused pre-skips at or above the total
  is8Bit = 0;
  isStereo = opus->channelCount == 2;
  return 0;
}
