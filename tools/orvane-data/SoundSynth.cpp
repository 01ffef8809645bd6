#include "SoundSynth.h"

#include <cmath>
#include <stdexcept>

namespace OrvaneData {

namespace {

constexpr float kPi = 3.14159265358979f;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<uint8_t> Wave16(uint32_t rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  uint32_t bytes = uint32_t(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, bytes);
  for (int16_t s : samples) Put16(out, uint16_t(s));
  return out;
}

}  // namespace

std::vector<int16_t> SoundSynth::Click(int rate, int milliseconds, float frequency) {
  size_t count = size_t(rate) * size_t(milliseconds) / 1000;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    float t = float(i) / float(rate);
    float attack = std::min(1.0f, t / 0.002f);
    float decay = std::exp(-t * 5000.0f / float(milliseconds * 10));
    float tone = std::sin(2 * kPi * frequency * t) + 0.3f * std::sin(2 * kPi * frequency * 2.01f * t);
    samples[i] = int16_t(std::lround(tone * attack * decay * 0.45f * 32767.0f / 1.3f));
  }
  return samples;
}

std::vector<uint8_t> SoundSynth::InterfaceSound(const std::vector<std::string>& row) {
  if (row.size() != 4 || row[1] != "click") throw std::invalid_argument("sounds.txt: expected RECORD click MS HZ");
  int ms = std::stoi(row[2]);
  float hz = std::stof(row[3]);
  if (ms < 1 || ms > 2000 || hz < 20 || hz > 20000) throw std::invalid_argument("sounds.txt: value out of range");
  return Wave16(44100, Click(44100, ms, hz));
}

}  // namespace OrvaneData
