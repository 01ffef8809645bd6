#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Writes WAVE files with the fixed 44-byte header the game reads.
class WavWriter {
 public:
  static std::vector<uint8_t> Build(uint16_t channels, uint32_t rate, uint16_t bitsPerSample,
                                    const uint8_t* data, size_t size);
  // 16-bit interleaved samples.
  static std::vector<uint8_t> Build16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);
};

}  // namespace OrvaneTools
