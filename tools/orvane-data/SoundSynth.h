#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneData {

// Synthesises the sample sounds from their descriptions in sampledata/.
class SoundSynth {
 public:
  // sounds.txt row: RECORD KIND MILLISECONDS FREQUENCY; a WAVE image (16-bit mono, 44,100 Hz).
  static std::vector<uint8_t> InterfaceSound(const std::vector<std::string>& row);
  // The samples of a click: a short decaying tone with a soft attack.
  static std::vector<int16_t> Click(int rate, int milliseconds, float frequency);
};

}  // namespace OrvaneData
