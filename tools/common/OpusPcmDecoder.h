#pragma once

#include <cstdint>
#include <vector>

namespace Daxo {
class Opus;
}

namespace OrvaneTools {

// Decodes a whole Opus stream in one go: every packet in order from a fresh decoder, the
// pre-skip dropped and the end trimmed to the stream's length. Interleaved 48 kHz samples.
class OpusPcmDecoder {
 public:
  static std::vector<int16_t> Decode(const Daxo::Opus& opus);
};

}  // namespace OrvaneTools
