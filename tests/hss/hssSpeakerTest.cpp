/*
 * Plays sounds through an hssSpeaker on a manual audio device and compares the mixed samples with
 * values worked out by hand or with a separate Opus decode. Nothing is mixed until a test asks for
 * it: Open puts a fresh device behind the speaker, Play claims a channel, and Buffers pulls the
 * next 30 ms blocks. Stereo output is interleaved, so frame k sits at 2k and 2k + 1. An open
 * speaker refuses a second Open, so tests that need several set-ups close it in between.
 */
#include "hss/hssSpeaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Daxo/ResourceSystem/Opus.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "common/OggOpusDecoder.h"
#include "common/OggOpusEncoder.h"
#include "hss/hssSound.h"

namespace {

using Platform::ManualAudioDevice;

constexpr size_t kBufferFrames = 1440;  // 30 ms at 48 kHz

// 16-bit PCM owned by the test, played through an hssSound.
struct Pcm {
  // sound.samples points into this vector, so it must keep its size and outlive the playing.
  std::vector<uint8_t> bytes;
  hssSound sound;

  Pcm(const std::vector<int16_t>& samples, bool stereo, uint32_t rate) {
    bytes.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(samples[i]);
      // Low byte first, as the mixer reads 16-bit samples; -300 is 0xfed4 and is stored as d4 fe.
      // The cast to unsigned keeps the sign out of the shift.
      bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
    }
    sound.samples = bytes.data();
    sound.isStereo = stereo;
    sound.rate = sound.stepRate = rate;
    // Length counts frames, not samples: 200 stereo samples are 100 frames.
    sound.length = samples.size() / (stereo ? 2 : 1);
  }
};

std::vector<int16_t> Constant(size_t frames, int16_t value) {
  return std::vector<int16_t>(frames, value);
}

// Each sample's value is its own frame index, so an output sample tells which source frame it came
// from. Values stay true up to 32767 frames.
std::vector<int16_t> Ramp(size_t frames) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(i);
  return samples;
}

std::vector<int16_t> Tone(size_t frames, int channels, double frequency) {
  std::vector<int16_t> samples(frames * channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * channels + c] =
          static_cast<int16_t>(9000 * std::sin(2 * M_PI * frequency * (c + 1) * i / 48000));
  return samples;
}

class Mixer : public ::testing::Test {
 protected:
  // The factory is shared by all speakers, so it is set before any Open and taken back after the
  // speaker has closed.
  void SetUp() override { hssDevice::SetFactory(&ManualAudioDevice::Create); }
  void TearDown() override {
    speaker.Close();
    hssDevice::SetFactory(nullptr);
  }

  void Open(bool stereo = true) {
    ASSERT_EQ(speaker.Open(stereo), 0);
    // Every Open needs this pointer fetched again, as Buffers mixes through it.
    device = ManualAudioDevice::Last();
    ASSERT_NE(device, nullptr);
    ASSERT_FALSE(device->IsPaused());  // the speaker resumes its device
  }

  std::vector<int16_t> Buffers(uint32_t count) {
    std::vector<int16_t> out;
    EXPECT_TRUE(device->MixBuffers(count, out));
    return out;
  }

  hssSpeaker speaker{30};
  ManualAudioDevice* device = nullptr;
};

TEST_F(Mixer, OpensAt48kHzWith30msBuffers) {
  Open();
  // 1440 frames of two 16-bit channels: 1440 x 4 bytes.
  EXPECT_EQ(device->bufferBytes(), 5760u);
  EXPECT_EQ(device->bufferCount(), 4u);
  EXPECT_EQ(device->channels(), 2);
  EXPECT_EQ(speaker.GetChannelCount(), 16);
  EXPECT_EQ(speaker.Open(true), -2);
  std::vector<int16_t> silence = Buffers(1);
  EXPECT_EQ(silence, std::vector<int16_t>(2 * kBufferFrames, 0));
}

TEST_F(Mixer, StepsThroughTheSourceAt24_8) {
  struct Case {
    uint32_t rate;
    uint64_t step;
  };
  // The step is rate x 256 / 48000 with the fraction dropped: 22050 gives 117.6, so 117. Output
  // frame 3 then reads source frame 3 x 117 >> 8 = 1. Even at step 256 one buffer reaches only
  // frame 1439 of the 3000, so no case runs off the end.
  for (const Case& c : {Case{22050, 117}, Case{44100, 235}, Case{48000, 256}, Case{11025, 58}}) {
    SCOPED_TRACE(c.rate);
    Open();
    Pcm pcm(Ramp(3000), false, c.rate);
    ASSERT_EQ(speaker.Play(&pcm.sound, 256, false, false), 0);
    std::vector<int16_t> out = Buffers(1);
    EXPECT_EQ(speaker.GetChannel(0)->step, c.step);
    for (size_t k = 0; k < kBufferFrames; ++k) {
      int16_t expected = static_cast<int16_t>((k * c.step) >> 8);
      ASSERT_EQ(out[2 * k], expected) << k;
      ASSERT_EQ(out[2 * k + 1], expected) << k;
    }
    speaker.Close();
  }
}

TEST_F(Mixer, PanVolumeAndOutputChannels) {
  struct Case {
    bool stereoSource;
    bool stereoOutput;
    uint32_t pan;
    uint32_t volume;
    int16_t left, right;
  };
  // Mono source 1000; stereo source 1000 left, -300 right.
  const Case cases[] = {
      {false, true, 128, 256, 1000, 1000}, {false, true, 0, 256, 2000, 0},
      {false, true, 255, 256, 7, 1992},    {false, true, 64, 256, 1500, 500},
      {true, true, 128, 256, 1000, -300},  {true, true, 0, 256, 1400, 0},
      {true, true, 192, 256, 350, 1050},   {true, true, 128, 100, 390, -117},
      {false, false, 0, 256, 1000, 0},     {true, false, 128, 256, 700, 0},
      {true, false, 128, 100, 273, 0},     {false, true, 128, 300, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stereoSource << c.stereoOutput << " pan " << c.pan << " v "
                                    << c.volume);
    Open(c.stereoOutput);
    std::vector<int16_t> samples;
    for (int i = 0; i < 100; ++i) {
      samples.push_back(1000);
      if (c.stereoSource) samples.push_back(-300);
    }
    Pcm pcm(samples, c.stereoSource, 48000);
    pcm.sound.pan = c.pan;
    ASSERT_EQ(speaker.Play(&pcm.sound, c.volume, false, false), 0);
    std::vector<int16_t> out = Buffers(1);
    EXPECT_EQ(out[0], c.left);
    // With mono output out[1] is the next frame, not a right side.
    if (c.stereoOutput) {
      EXPECT_EQ(out[1], c.right);
    }
    speaker.Close();
  }
}

TEST_F(Mixer, EightBitSamplesAreCentredAndScaled) {
  Open();
  std::vector<uint8_t> bytes = {200, 0, 128};
  hssSound sound;
  sound.samples = bytes.data();
  sound.is8Bit = 1;
  sound.rate = sound.stepRate = 48000;
  sound.length = 3;
  ASSERT_EQ(speaker.Play(&sound, 256, false, false), 0);
  std::vector<int16_t> out = Buffers(1);
  // (200 - 128) x 256.
  EXPECT_EQ(out[0], 18432);
  EXPECT_EQ(out[2], -32766);  // (0 - 128) x 256 = -32768, clamped
  EXPECT_EQ(out[4], 0);
}

TEST_F(Mixer, LoudSumsClampTo32766) {
  Open();
  Pcm high(Constant(10, 20000), false, 48000);
  Pcm low(Constant(10, -20000), false, 48000);
  for (int i = 0; i < 3; ++i) ASSERT_GE(speaker.Play(&high.sound, 256, false, false), 0);
  std::vector<int16_t> out = Buffers(1);
  // The sum is 60000. The limit is the same distance from zero on both sides, so -60000 gives
  // -32766 below.
  EXPECT_EQ(out[0], 32766);
  speaker.Close();
  Open();
  for (int i = 0; i < 3; ++i) ASSERT_GE(speaker.Play(&low.sound, 256, false, false), 0);
  out = Buffers(1);
  EXPECT_EQ(out[1], -32766);
}

TEST_F(Mixer, AChannelStopsAtItsEndAndIsTakenAgain) {
  Open();
  Pcm pcm(Constant(100, 500), false, 48000);
  ASSERT_EQ(speaker.Play(&pcm.sound, 256, false, false), 0);
  std::vector<int16_t> out = Buffers(1);
  // Frame 99 is the last of the 100; the rest of the same buffer must be silent.
  EXPECT_EQ(out[2 * 99], 500);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_TRUE(speaker.GetChannel(0)->stopped);
  // Channel 0 again: a channel that has run out counts as free without a StopChannel.
  EXPECT_EQ(speaker.Play(&pcm.sound, 256, false, false), 0);
}

TEST_F(Mixer, ALoopingSoundWrapsWithoutAGap) {
  Open();
  Pcm pcm(Ramp(100), false, 48000);
  ASSERT_EQ(speaker.Play(&pcm.sound, 256, true, false), 0);
  std::vector<int16_t> out = Buffers(2);
  // The buffers meet at frame 1440, which is 40 frames into a pass, so this covers both the wrap
  // inside a buffer and a pass carried over from one buffer to the next.
  for (size_t k = 0; k < 2 * kBufferFrames; ++k) ASSERT_EQ(out[2 * k], static_cast<int16_t>(k % 100)) << k;
  EXPECT_FALSE(speaker.GetChannel(0)->stopped);
}

TEST_F(Mixer, InstanceLimitsAndFullChannelsRefuse) {
  Open();
  Pcm limited(Constant(10000, 1), false, 48000);
  limited.sound.instanceLimit = 2;
  // With a limit the last free channel is taken.
  EXPECT_EQ(speaker.Play(&limited.sound, 256, false, false), 15);
  // No buffer is mixed in this test, so no sound ends by itself and the channels change only
  // through the calls made here.
  EXPECT_EQ(speaker.Play(&limited.sound, 256, false, false), 14);
  EXPECT_EQ(speaker.Play(&limited.sound, 256, false, false), hssSpeaker::kRefused);
  speaker.PauseChannel(15);  // a paused channel still counts
  EXPECT_EQ(speaker.Play(&limited.sound, 256, false, false), hssSpeaker::kRefused);
  speaker.StopChannel(15);
  EXPECT_EQ(speaker.Play(&limited.sound, 256, false, false), 15);

  Pcm free(Constant(10000, 1), false, 48000);
  // Channels 14 and 15 are still held by the limited sound. One without a limit fills from the
  // lowest free channel, 0 to 13, after which all 16 are taken.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(speaker.Play(&free.sound, 256, false, false), i);
  EXPECT_EQ(speaker.Play(&free.sound, 256, false, false), hssSpeaker::kRefused);

  hssSound empty;
  // Reopened with every channel free, so that the refusal can only come from the sound having no
  // samples.
  speaker.Close();
  Open();
  EXPECT_EQ(speaker.Play(&empty, 256, false, false), hssSpeaker::kRefused);
  speaker.Close();
  EXPECT_EQ(speaker.Play(&free.sound, 256, false, false), hssSpeaker::kRefused);
}

TEST_F(Mixer, GroupVolumesScaleTheirChannels) {
  Open();
  Pcm pcm(Constant(5000, 1000), false, 48000);
  // The last argument puts the channel in the music group; false puts it among the effects.
  int music = speaker.Play(&pcm.sound, 256, false, true);
  int effect = speaker.Play(&pcm.sound, 128, false, false);
  speaker.SetMusicVolume(128);
  speaker.SetEffectsVolume(1000);
  // Both setters reach channels already playing. Music is 256 x 128 / 256 = 128; the effects
  // volume of 1000 is capped at 256 and leaves the channel's own 128.
  EXPECT_EQ(speaker.GetChannel(music)->effectiveVolume, 128u);
  EXPECT_EQ(speaker.GetChannel(effect)->effectiveVolume, 128u);
  EXPECT_EQ(Buffers(1)[0], 1000);  // 500 + 500
  speaker.SetEffectsVolume(0);
  EXPECT_EQ(Buffers(1)[0], 500);
}

TEST_F(Mixer, APausedChannelHoldsItsPlace) {
  Open();
  Pcm pcm(Ramp(5000), false, 48000);
  ASSERT_EQ(speaker.Play(&pcm.sound, 256, false, false), 0);
  Buffers(1);
  speaker.PauseChannel(0);
  EXPECT_EQ(Buffers(1)[0], 0);
  speaker.ResumeChannel(0);
  // The first buffer used frames 0 to 1439 and the paused one used none, so playing goes on at
  // 1440.
  EXPECT_EQ(Buffers(1)[0], static_cast<int16_t>(kBufferFrames));
  speaker.PauseChannel(99);  // ignored
  speaker.StopChannel(-1000);
}

TEST_F(Mixer, ALoopingStreamEqualsAContinuousDecodeAcrossTheLoop) {
  Open();
  const std::vector<uint8_t> file = OrvaneTools::OggOpusEncoder::Encode(Tone(4000, 2, 300), 2);
  Daxo::Opus opus(file);
  const std::vector<int16_t> once = OrvaneTools::OggOpusDecoder::Decode(file).samples;
  ASSERT_EQ(once.size(), 8000u);
  hssSound sound;
  ASSERT_EQ(sound.AttachOpus(&opus), 0);
  ASSERT_EQ(speaker.Play(&sound, 256, true, true), 0);
  std::vector<int16_t> out = Buffers(7);  // 10,080 frames: two loops and a half
  // The decode has 8000 samples, so sample 8000 of the output must equal once[0]: after the loop
  // the stream has to decode as from a fresh start, with nothing dropped, repeated or carried over
  // from its end.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], once[i % once.size()]) << "sample " << i;
}

TEST_F(Mixer, TwoStreamsOnOneChannelNeverMix) {
  Open(false);
  // A stereo stream first: the channel's decoder must be made anew for the mono one.
  Daxo::Opus first(OrvaneTools::OggOpusEncoder::Encode(Tone(20000, 2, 200), 2));
  const std::vector<uint8_t> secondFile = OrvaneTools::OggOpusEncoder::Encode(Tone(3000, 1, 500), 1);
  Daxo::Opus second(secondFile);
  hssSound a, b;
  a.AttachOpus(&first);
  b.AttachOpus(&second);
  ASSERT_EQ(speaker.Play(&a, 256, false, false), 0);
  Buffers(1);
  // Stopped after 1440 of its 20000 frames, so decoded sound of the first stream may still be
  // waiting when the second takes the same channel.
  speaker.StopChannel(0);
  ASSERT_EQ(speaker.Play(&b, 256, false, false), 0);
  std::vector<int16_t> out = Buffers(3);
  const std::vector<int16_t> expected = OrvaneTools::OggOpusDecoder::Decode(secondFile).samples;
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(out[i], expected[i]) << i;
  // Three buffers hold 4320 frames and the second stream 3000; the remainder must be silence, not
  // more of the first stream.
  for (size_t i = expected.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(Mixer, AStreamShorterThanItsLengthStopsInsteadOfSpinning) {
  Open();
  Daxo::Opus opus(OrvaneTools::OggOpusEncoder::Encode(Tone(2000, 2, 300), 2));
  opus.totalSamples += 100000;  // a last granule far beyond the packets
  hssSound sound;
  sound.AttachOpus(&opus);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    // The channel index is 0 on both passes because the first pass ended with the channel stopped.
    // With looping on, running out of packets before the stated length must stop it too.
    ASSERT_EQ(speaker.Play(&sound, 256, loop, false), 0);
    std::vector<int16_t> out = Buffers(3);
    EXPECT_TRUE(speaker.GetChannel(0)->stopped);
    EXPECT_EQ(out.back(), 0);
  }
}

TEST_F(Mixer, AMonoStreamPlaysOnBothSides) {
  Open();
  const std::vector<uint8_t> file = OrvaneTools::OggOpusEncoder::Encode(Tone(1000, 1, 440), 1);
  Daxo::Opus opus(file);
  const std::vector<int16_t> decoded = OrvaneTools::OggOpusDecoder::Decode(file).samples;
  hssSound sound;
  sound.AttachOpus(&opus);
  ASSERT_EQ(speaker.Play(&sound, 256, false, false), 0);
  std::vector<int16_t> out = Buffers(1);
  for (size_t i = 0; i < decoded.size(); ++i) {
    // 1000 frames fit in one buffer of 1440, and each side carries the full level, not half.
    ASSERT_EQ(out[2 * i], decoded[i]) << i;
    ASSERT_EQ(out[2 * i + 1], decoded[i]) << i;
  }
}

// A factory whose device fails to open, for the case where the machine has no usable sound output.
std::unique_ptr<hssDevice> NoDevice() {
  struct Refusing : ManualAudioDevice {
    int Open(const hssFormat*, uint32_t, hssMixCallback, void*) override { return kBadFormat; }
  };
  return std::make_unique<Refusing>();
}

TEST_F(Mixer, WithoutADeviceTheSpeakerStaysClosedAndSilent) {
  // Replaces the factory from SetUp; TearDown then closes a speaker that never opened, which must
  // also work.
  hssDevice::SetFactory(&NoDevice);
  EXPECT_EQ(speaker.Open(true), -1);
  EXPECT_FALSE(speaker.IsOpen());
  Pcm pcm(Constant(10, 1), false, 48000);
  EXPECT_EQ(speaker.Play(&pcm.sound, 256, false, false), hssSpeaker::kRefused);
  // These have no result to check; they only have to return on a closed speaker.
  speaker.PauseChannel(0);
  speaker.SetMusicVolume(10);
}

}  // namespace
