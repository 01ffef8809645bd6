#pragma once

#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Decodes a whole Ogg Opus file with libopusfile, a reader independent of the game's: the pre-skip
// dropped, the end trimmed by the last granule, no dither. Interleaved 48 kHz samples.
class OggOpusDecoder {
 public:
  struct Pcm {
    int channels = 0;
    int preSkip = 0;
    std::vector<int16_t> samples;
  };
  // Throws std::runtime_error for a file that libopusfile refuses.
  static Pcm Decode(const std::vector<uint8_t>& file);
};

}  // namespace OrvaneTools
