#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Daxo {

// The PCM samples of a WAVE file with the fixed 44-byte header.
class Sound {
 public:
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Checks the extension of the file the bytes came from, then parses them; fatal on any fault.
  void Load(const std::vector<uint8_t>& file, const std::string& extension);

  // Checks the 44-byte header and copies the samples.
  void ParseWav(const std::vector<uint8_t>& file);

  int32_t errorCode = 0;
  uint16_t channelCount = 0;
  uint32_t rate = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> samples;

 private:
  void Destroy();
};

}  // namespace Daxo
