// Writes the seeds of fuzz_wav, fuzz_opus and fuzz_sound_mix: WAVE with our own writer, Ogg Opus
// with libopusenc (fuzz_opus also holds tests/fixtures/sound/tone-opusenc.ogg). Build from the source
// tree after a release build:
//   g++ -std=c++20 -I tools -I src fuzz/corpus/make_sound_seeds.cpp -o /tmp/seeds \
//     build/tools/liborvane_tools_common.a build/src/libdaxo.a $(pkg-config --libs libopusenc opus) \
//     && /tmp/seeds fuzz/corpus
#include <cmath>
#include <fstream>
#include <string>
#include "common/OggOpusEncoder.h"
#include "common/WavWriter.h"
static void Save(const std::string& path, const std::vector<uint8_t>& bytes, int prefix = -1) {
  std::ofstream out(path, std::ios::binary);
  if (prefix >= 0) out.put(static_cast<char>(prefix));
  out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
int main(int, char** argv) {
  std::string root = argv[1];
  std::vector<uint8_t> mono8(200);
  for (size_t i = 0; i < mono8.size(); ++i) mono8[i] = static_cast<uint8_t>(128 + 100 * std::sin(i * 0.3));
  std::vector<int16_t> stereo(2 * 150);
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
  auto wav8 = OrvaneTools::WavWriter::Build(1, 11025, 8, mono8.data(), mono8.size());
  auto wav16 = OrvaneTools::WavWriter::Build16(2, 44100, stereo);
  std::vector<int16_t> tone(1500);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(6000 * std::sin(i * 0.05));
  OrvaneTools::OggOpusEncoder::Options options;
  options.bitrate = 16000;
  options.maxPageSamples = 960;  // one packet a page
  auto ogg = OrvaneTools::OggOpusEncoder::Encode(tone, 1, options);
  Save(root + "/fuzz_wav/mono8.wav", wav8);
  Save(root + "/fuzz_wav/stereo16.wav", wav16);
  Save(root + "/fuzz_opus/mono-pages.ogg", ogg);
  Save(root + "/fuzz_sound_mix/wav-loop", wav16, 2 | (16 << 3));
  Save(root + "/fuzz_sound_mix/wav8-mono-out", wav8, 4);
  Save(root + "/fuzz_sound_mix/opus-loop", ogg, 1 | 2 | (4 << 3));
}
