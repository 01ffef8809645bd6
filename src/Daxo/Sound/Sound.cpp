#include "Daxo/Sound/Sound.h"

#include "Daxo/Memory/FatalError.h"

namespace Daxo {

Sound::Sound() = default;

Sound::~Sound() {
  Destroy();
}

void Sound::Destroy() {
  samples.clear();
  samples.shrink_to_fit();
}

void Sound::Load(const std::vector<uint8_t>& file, const std::string& extension) {
  if (extension != ".wav") FATAL_ERROR("Daxo/Sound/Sound", 44);
  ParseWav(file);
  errorCode = 0;
}

}  // namespace Daxo
