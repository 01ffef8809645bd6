#include "common/WavWriter.h"

#include <cstring>

namespace OrvaneTools {

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}
}  // namespace

std::vector<uint8_t> WavWriter::Build(uint16_t channels, uint32_t rate, uint16_t bitsPerSample,
                                      const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(44 + size);
  uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(36 + size));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * blockAlign);
  Put16(out, blockAlign);
  Put16(out, bitsPerSample);
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(size));
  if (size) out.insert(out.end(), data, data + size);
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
