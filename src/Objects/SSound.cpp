#include "Objects/SSound.h"

#include "hss/hssSound.h"

SSound::SSound() = default;

SSound::~SSound() = default;

void SSound::CreateMixerSound() {
  mixerSound.reset();
  auto made = std::make_unique<hssSound>();
  made->instanceLimit = -1;
  made->pan = 128;
  int result;
  if (opus)
    result = made->AttachOpus(opus);
  else if (sound)
    result = made->LoadPcm(sound);
  else
    result = made->LoadWave(record ? record->data.get() : nullptr, record ? record->size : 0);
  if (result == 0) mixerSound = std::move(made);
}
