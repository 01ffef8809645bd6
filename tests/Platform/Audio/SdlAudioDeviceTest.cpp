#include "Platform/Audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Platform/Audio/ManualAudioDevice.h"
#include "hss/hssSound.h"
#include "hss/hssSpeaker.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

using OrvaneTest::ScopedEnv;

constexpr size_t kDeviceBufferFrames = 1440;

void NoMix(void*, void* buffer, uint32_t bytes) {
  std::memset(buffer, 0, bytes);
}

TEST(SdlAudioDevice, KeepsTheDeviceContract) {
  Platform::SdlAudioDevice device;
  hssFormat format{48000, 2};
  EXPECT_EQ(device.Close(), hssDevice::kNotOpen);
  hssFormat threeChannels{48000, 3};
  EXPECT_EQ(device.Open(&threeChannels, 1440, &NoMix, nullptr), hssDevice::kBadFormat);
  EXPECT_EQ(device.Open(&format, 1440, nullptr, nullptr), hssDevice::kBadFormat);
  EXPECT_EQ(device.Open(nullptr, 1440, &NoMix, nullptr), hssDevice::kBadFormat);

  ASSERT_EQ(device.Open(&format, 1440, &NoMix, nullptr), hssDevice::kOk);
  EXPECT_EQ(device.bufferCount(), 4u);
  EXPECT_EQ(device.bufferBytes(), 5760u);
  EXPECT_TRUE(device.IsPaused());
  EXPECT_EQ(device.Open(&format, 1440, &NoMix, nullptr), hssDevice::kAlreadyOpen);
  device.Resume();
  EXPECT_FALSE(device.IsPaused());
  device.Lock();
  device.Unlock();
  device.Pause();
  EXPECT_TRUE(device.IsPaused());
  device.Resume();
  EXPECT_EQ(device.Close(), hssDevice::kOk);
  EXPECT_EQ(device.Close(), hssDevice::kNotOpen);
}

TEST(SdlAudioDevice, BufferSizesFollowTheRequest) {
  EXPECT_EQ(hssDevice::BufferCount(48000, 1440), 4u);
  EXPECT_EQ(hssDevice::BufferCount(48000, 48000 * 6 / 10), 20u);
  EXPECT_EQ(hssDevice::BufferCount(48000, 48000 * 10), 32u);
  EXPECT_EQ(hssDevice::BufferBytes(48000, 1), 2880u);
  EXPECT_EQ(hssDevice::BufferBytes(44100, 2), 5296u);  // 5,292 rounded up to a multiple of 8
}

// The real path: SDL's "disk" driver writes what the device played to a file, which must hold
// exactly the manual backend's mix of the same sounds, behind some whole buffers of silence.
TEST(SdlAudioDevice, PlaysWhatTheManualBackendMixes) {
  OrvaneTest::TempDir dir;
  const std::string output = dir / "played.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", output);

  const size_t frames = 4 * kDeviceBufferFrames + 500;
  std::vector<uint8_t> bytes(frames * 4);
  for (size_t i = 0; i < frames; ++i) {
    int16_t left = static_cast<int16_t>(5000 + 4000 * std::sin(i * 0.02));
    int16_t right = static_cast<int16_t>(-3000 + 2500 * std::sin(i * 0.031));
    bytes[4 * i] = static_cast<uint8_t>(left);
    bytes[4 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(left) >> 8);
    bytes[4 * i + 2] = static_cast<uint8_t>(right);
    bytes[4 * i + 3] = static_cast<uint8_t>(static_cast<uint16_t>(right) >> 8);
  }
  hssSound sound;
  sound.samples = bytes.data();
  sound.isStereo = 1;
  sound.rate = sound.stepRate = 44100;
  sound.length = frames;
  hssSound second;
  second.samples = bytes.data();
  second.isStereo = 1;
  second.rate = second.stepRate = 48000;
  second.length = frames / 2;
  second.pan = 40;

  // What the manual backend mixes.
  std::vector<int16_t> expected;
  {
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    hssSpeaker speaker(30);
    ASSERT_EQ(speaker.Open(true), 0);
    ASSERT_EQ(speaker.Play(&sound, 200, false, false), 0);
    ASSERT_EQ(speaker.Play(&second, 256, false, true), 1);
    Platform::ManualAudioDevice::Last()->MixBuffers(6, expected);
    hssDevice::SetFactory(nullptr);
  }

  // What SDL played, through the output the program registers.
  {
    hssDevice::RegisterOutput(&Platform::SdlAudioDevice::Create);
    hssSpeaker speaker(30);
    ASSERT_EQ(speaker.Open(true), 0);
    auto* device = dynamic_cast<Platform::SdlAudioDevice*>(speaker.GetDevice());
    ASSERT_NE(device, nullptr);
    uint64_t played = 0;
    {
      // Both start in the same buffer: the next one mixed, which plays after those queued now.
      hssDeviceLock lock(device);
      ASSERT_EQ(speaker.Play(&sound, 200, false, false), 0);
      ASSERT_EQ(speaker.Play(&second, 256, false, true), 1);
      played = device->buffersPlayed();
      // The mixer cannot run while the lock is held, so SDL soon asks for more than is queued: where
      // it writes a file, it must wait for the mixer rather than write silence.
      ASSERT_TRUE(OrvaneTest::WaitUntil([&] { return device->mixerWaits() + device->underruns() > 0; }))
          << "SDL never asked for more than was queued";
      EXPECT_GT(device->mixerWaits(), 0u);
    }
    const uint64_t through = played + device->bufferCount() + 6;
    ASSERT_TRUE(OrvaneTest::WaitUntil([&] { return device->buffersPlayed() >= through; }))
        << device->buffersPlayed() << " of " << through << " buffers played";
    EXPECT_TRUE(speaker.GetChannel(0)->stopped);
    EXPECT_EQ(device->underruns(), 0u) << "the file was written with gaps";
    speaker.Close();
    hssDevice::RegisterOutput(nullptr);
  }

  std::string played = OrvaneTest::ReadWholeFile(output);
  std::vector<int16_t> samples(played.size() / 2);
  std::memcpy(samples.data(), played.data(), samples.size() * 2);
  // SDL writes silence of its own while the device is still paused, so the mix is found by its
  // first sound rather than by counting buffers.
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  size_t expectedFirst = 0;
  while (expectedFirst < expected.size() && expected[expectedFirst] == 0) ++expectedFirst;
  ASSERT_LT(first, samples.size()) << "nothing was played";
  ASSERT_GE(first, expectedFirst);
  size_t start = first - expectedFirst;
  ASSERT_GE(samples.size() - start, expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(samples[start + i], expected[i]) << "sample " << i;
}

}  // namespace
