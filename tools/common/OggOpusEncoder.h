#pragma once

#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Encodes 48 kHz 16-bit PCM into an Ogg Opus file with libopusenc: the identification and comment
// headers on pages of their own, then 20 ms packets, the end trimmed by the last granule.
class OggOpusEncoder {
 public:
  struct Options {
    int32_t serial = 0x4f72766e;
    int bitrate = 96000;
    // The longest stretch of audio, in 48 kHz samples, that one page holds: small values give
    // many pages.
    int maxPageSamples = 48000;
  };

  // `samples` are interleaved, `channels` 1 or 2. Throws std::invalid_argument for other channel
  // counts and std::runtime_error when libopusenc fails.
  static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels,
                                     const Options& options);
  static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels) {
    return Encode(samples, channels, Options());
  }
};

}  // namespace OrvaneTools
