/*
 * Puts a 44-byte WAVE header for plain PCM in front of sample data. Build16 turns its samples into
 * little-endian bytes and leaves the rest to Build.
 */
#include "common/WavWriter.h"

#include <cstring>
#include <stdexcept>

namespace OrvaneTools {

namespace {
// Writing byte by byte gives little-endian order on any host.
void Put16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> WavWriter::Build(uint16_t channels, uint32_t rate, uint16_t bitsPerSample,
                                      const uint8_t* data, size_t size) {
  // The reader refuses data of 2 GB or more.
  if (size >= 0x80000000u) throw std::length_error("WAV: data too large");
  std::vector<uint8_t> out(44 + size);
  uint8_t* h = out.data();
  uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out the first eight bytes: 100 bytes of data make a file of 144 and the
  // value 136.
  Put32(h + 4, static_cast<uint32_t>(36 + size));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, channels);
  Put32(h + 24, rate);
  // Bytes per second: mono 16-bit sound at 22050 Hz has a block of 2 and gives 44100.
  Put32(h + 28, rate * blockAlign);
  Put16(h + 32, blockAlign);
  Put16(h + 34, bitsPerSample);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, static_cast<uint32_t>(size));
  // With no data the pointer may be null, which memcpy must not be given.
  if (size) std::memcpy(h + 44, data, size);
  return out;
}

std::vector<uint8_t> WavWriter::Build16(uint16_t channels, uint32_t rate,
                                        const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint16_t v = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<uint8_t>(v);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  return Build(channels, rate, 16, bytes.data(), bytes.size());
}

}  // namespace OrvaneTools
