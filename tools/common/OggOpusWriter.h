#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Encodes 48 kHz 16-bit PCM with libopus into an Ogg Opus file (RFC 7845): the identification
// header and the comment header on pages of their own, then the audio packets.
class OggOpusWriter {
 public:
  struct Options {
    uint32_t serial = 0x4f72766e;
    int bitrate = 96000;
    int frameSamples = 960;  // 20 ms
    size_t maxPagePayload = 4096;
  };

  // `samples` are interleaved, `channels` 1 or 2; the end is trimmed by the last granule.
  static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels,
                                     const Options& options);
  static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels) {
    return Encode(samples, channels, Options());
  }
};

}  // namespace OrvaneTools
