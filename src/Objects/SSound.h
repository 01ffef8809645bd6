#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/PdbRecord.h"

class hssSound;
namespace Daxo {
class Opus;
class Sound;
}  // namespace Daxo

// A named sound of the sound bank. Its sources are a RIFF/WAVE image in memory, an engine
// `Sound` resource or an `Opus` stream; the mixer sound is made from them on first use.
class SSound {
 public:
  SSound();
  ~SSound();
  SSound(const SSound&) = delete;
  SSound& operator=(const SSound&) = delete;

  // Replaces the mixer sound with one made from the first source present: the stream, the
  // resource, else the image. A source the mixer cannot play leaves no mixer sound.
  void CreateMixerSound();

  std::string name;
  std::unique_ptr<PdbRecord> record;  // the source record: a RIFF/WAVE image
  const Daxo::Sound* sound = nullptr;
  const Daxo::Opus* opus = nullptr;
  std::unique_ptr<hssSound> mixerSound;
};
