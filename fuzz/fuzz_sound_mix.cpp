// A fuzzed sound played through the mixer on the manual output. The first byte picks the reader
// (bit 0: Ogg Opus, else WAV), the loop flag (bit 1), mono output (bit 2) and the pan (the rest);
// the remaining bytes are the file. A refused file and a packet that does not decode are fatal
// reports; anything else must mix, stop or loop without reading outside the sound.
#include <memory>
#include <vector>

#include "Daxo/ResourceSystem/Opus.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "hss/hssSound.h"
#include "hss/hssSpeaker.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  if (size < 1) return;
  const uint8_t control = data[0];
  const uint8_t* file = data + 1;
  const size_t fileSize = size - 1;

  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
  std::unique_ptr<Daxo::Opus> opus;
  hssSound sound;
  if (control & 1) {
    opus = std::make_unique<Daxo::Opus>(std::vector<uint8_t>(file, file + fileSize));
    if (sound.AttachOpus(opus.get()) != 0) return;
  } else if (sound.LoadWave(file, fileSize) != 0) {
    return;
  }
  sound.pan = static_cast<uint32_t>(control >> 3) * 8;

  hssSpeaker speaker(30);
  if (speaker.Open((control & 4) == 0) != 0) return;
  speaker.Play(&sound, 256, (control & 2) != 0, false);
  speaker.Play(&sound, 100, false, true);
  std::vector<int16_t> out;
  Platform::ManualAudioDevice::Last()->MixBuffers(8, out);
}
