// One second of 16 playing channels (8 Opus streams and 8 PCM sounds of several rates and widths,
// panned) mixed on the manual output. "fraction_of_real_time" is the mixing time per second of
// audio: 0.01 means the mixer needs 1% of one core to keep up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Daxo/ResourceSystem/Opus.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "common/OggOpusEncoder.h"
#include "hss/hssSound.h"
#include "hss/hssSpeaker.h"

namespace {

// Times the software mixing of sixteen sounds into one second of output. Music makes the samples
// that are encoded into eight Opus streams, and eight raw PCM sounds follow in mixed formats. The
// sounds hold pointers into the streams and byte buffers, so those must stay alive while the
// speaker plays. The factory is set before the speaker opens, so that Last() finds the manual
// device, and is reset at the end.
std::vector<int16_t> Music(size_t frames, int channels, double base) {
  std::vector<int16_t> samples(frames * channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      double t = static_cast<double>(i) / 48000;
      // The peaks add up to 4500 at most, well inside 16 bits. The second channel's main tone is
      // an octave above the first's.
      samples[i * channels + c] =
          static_cast<int16_t>(3000 * std::sin(2 * M_PI * base * (c + 1) * t) +
                               1500 * std::sin(2 * M_PI * base * 2.5 * t) * std::sin(2 * M_PI * 3 * t));
    }
  return samples;
}

void MixerSixteenChannels(benchmark::State& state) {
  hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
  std::vector<std::unique_ptr<Daxo::Opus>> streams;
  std::vector<std::vector<uint8_t>> pcm;
  std::vector<std::unique_ptr<hssSound>> sounds;
  for (int i = 0; i < 8; ++i) {
    int channels = i % 4 == 0 ? 1 : 2;
    streams.push_back(std::make_unique<Daxo::Opus>(
        OrvaneTools::OggOpusEncoder::Encode(Music(48000 * 2, channels, 110.0 * (i + 1)), channels)));
    auto sound = std::make_unique<hssSound>();
    sound->AttachOpus(streams.back().get());
    sound->pan = static_cast<uint32_t>(i * 36);
    sounds.push_back(std::move(sound));
  }
  const uint32_t rates[] = {11025, 22050, 44100, 48000};
  for (int i = 0; i < 8; ++i) {
    bool stereo = i % 2 == 1;
    bool eightBit = i % 4 == 2;
    uint32_t rate = rates[i % 4];
    // Half a second of sound. At i = 1 that is 11025 stereo frames of 16 bits, 44100 bytes.
    size_t frames = rate / 2;
    std::vector<uint8_t> bytes(frames * (stereo ? 2 : 1) * (eightBit ? 1 : 2));
    for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<uint8_t>(b * 37 + i);
    pcm.push_back(std::move(bytes));
    auto sound = std::make_unique<hssSound>();
    // Growing pcm moves the inner vectors but not their heap buffers, so this pointer stays valid.
    sound->samples = pcm.back().data();
    sound->is8Bit = eightBit;
    sound->isStereo = stereo;
    sound->rate = sound->stepRate = rate;
    sound->length = frames;
    sound->pan = static_cast<uint32_t>(255 - i * 30);
    sounds.push_back(std::move(sound));
  }

  hssSpeaker speaker(30);
  speaker.Open(true);
  // The Opus sounds were added first, so i < 8 picks them out.
  for (size_t i = 0; i < sounds.size(); ++i) speaker.Play(sounds[i].get(), 200, true, i < 8);
  Platform::ManualAudioDevice* device = Platform::ManualAudioDevice::Last();
  std::vector<int16_t> out;
  out.reserve(2 * 48000 * 2);
  // 33 buffers of 30 ms and 480 frames: one second.
  std::vector<int16_t> tail(2 * 480);
  for (auto _ : state) {
    out.clear();
    device->MixBuffers(33, out);
    device->Lock();
    // 33 buffers make 990 ms; these 480 frames at 48000 Hz add the last 10. Mix is called directly
    // here, so the device lock is taken by hand. The size is in bytes: 960 samples, 1920 bytes.
    speaker.Mix(tail.data(), static_cast<uint32_t>(tail.size() * 2));
    device->Unlock();
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(tail.data());
  }
  // The inverted rate is seconds per iteration. As one iteration mixes one second of audio, 5 ms
  // reads as 0.005.
  state.counters["fraction_of_real_time"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  speaker.Close();
  hssDevice::SetFactory(nullptr);
}

BENCHMARK(MixerSixteenChannels)->Unit(benchmark::kMillisecond);

}  // namespace
