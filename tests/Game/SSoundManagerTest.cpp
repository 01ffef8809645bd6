/*
 * Drives SSoundManager against an audio device that the test runs by hand, so volumes, channels
 * and stops can be checked without hardware. The factory set on hssDevice decides what Open meets:
 * the manual device, no device, or one that refuses to open, so it must be in place before Open.
 * PlaySound answers with a channel number, kNoSound or kRefused, and the tests read that channel's
 * state from the speaker. The music channel set belongs to the test, which fills it:
 * StopSoundEffects spares the channels listed there, StopMusic stops them and StopChannel takes
 * its own out.
 */
#include "Game/SSoundManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Core/Preferences.h"
#include "Daxo/OS/Folders.h"
#include "Objects/SSound.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "hss/hssSound.h"
#include "hss/hssSpeaker.h"
#include "support/TempDir.h"
#include "support/TestSounds.h"

namespace {

using OrvaneTest::WaveEntry;
using Platform::ManualAudioDevice;

class SoundManager : public ::testing::Test {
 protected:
  void SetUp() override { hssDevice::SetFactory(&ManualAudioDevice::Create); }
  void TearDown() override { hssDevice::SetFactory(nullptr); }

  void Open(int soundLevel = 10, int musicLevel = 10) {
    manager.Open(true, soundLevel, musicLevel, &musicChannels);
    ASSERT_TRUE(manager.GetSpeaker()->IsOpen());
  }
  hssChannel* Channel(int i) { return manager.GetSpeaker()->GetChannel(i); }

  // Declared before the manager, which is given its address in Open, so the set is destroyed after
  // the manager.
  SSoundManager::MusicChannelSet musicChannels;
  SSoundManager manager;
};

// The curve rises slowly at first: level 5 of 10 gives 48 of 256, less than a fifth of full
// volume.
TEST(SoundManagerVolume, FollowsThePowerCurve) {
  const uint32_t expected[] = {0, 1, 5, 14, 28, 48, 75, 108, 149, 198, 256};
  for (int level = 0; level <= 10; ++level)
    EXPECT_EQ(SSoundManager::MixerVolume(level), expected[level]) << level;
  // Levels outside 0 to 10 still give a defined result: a negative one is silent, and a huge one
  // stops at 65536 instead of overflowing.
  EXPECT_EQ(SSoundManager::MixerVolume(-3), 0u);
  EXPECT_GT(SSoundManager::MixerVolume(15), 256u);  // the mixer caps it
  EXPECT_EQ(SSoundManager::MixerVolume(2000000000), 65536u);
}

// With no device to open, the game goes on silent and says so once in its log.
TEST(SoundManagerWithoutDevice, LogsOneLineAndRefusesToPlay) {
  OrvaneTest::TempDir dir;
  Daxo::Folders::SetSavedGamesOverride(dir.path());
  hssDevice::SetFactory([]() { return std::unique_ptr<hssDevice>(); });
  {
    // The inner scope ends the manager before the factory and folder are put back and the log is
    // read.
    SSoundManager::MusicChannelSet musicChannels;
    SSoundManager manager;
    manager.Open(true, 10, 10, &musicChannels);
    EXPECT_FALSE(manager.GetSpeaker()->IsOpen());
    std::unique_ptr<SSound> entry = WaveEntry(1000, 10);
    EXPECT_EQ(manager.PlaySound(entry.get(), 8, false, false), hssSpeaker::kRefused);
  }
  hssDevice::SetFactory(nullptr);
  Daxo::Folders::SetSavedGamesOverride("");
  // The whole file is compared, so the refused PlaySound must not add a second line to the one
  // from Open.
  EXPECT_EQ(dir.ReadFile("Orvane/logs/errorlog.txt"),
            "Orvane v1.9.4: No audio device was found; the game runs without sound.\n");
  EXPECT_EQ(dir.ReadFile("Orvane/logs/stackdump.dmp"), "");  // not a crash: no record
}

TEST_F(SoundManager, OpensFromThePreferencesAndClampsLevels) {
  Preferences preferences;
  preferences.soundIsStereo = false;
  preferences.soundVolume = 6;
  preferences.musicVolume = 4;
  manager.Open(preferences, &musicChannels);
  hssSpeaker* speaker = manager.GetSpeaker();
  ASSERT_TRUE(speaker->IsOpen());
  EXPECT_FALSE(speaker->stereo);
  EXPECT_EQ(ManualAudioDevice::Last()->channels(), 1);
  EXPECT_EQ(speaker->effectsVolume, 75u);
  EXPECT_EQ(speaker->musicVolume, 28u);
  // Level 15 ends at 256 here, although MixerVolume(15) alone is above that; -3 ends at 0.
  manager.SetVolumes(15, -3);
  EXPECT_EQ(speaker->effectsVolume, 256u);
  EXPECT_EQ(speaker->musicVolume, 0u);
}

TEST_F(SoundManager, PlaySoundMakesTheMixerSoundOnFirstUse) {
  Open();
  std::unique_ptr<SSound> entry = WaveEntry(1000, 10);
  EXPECT_EQ(manager.PlaySound(entry.get(), 8, false, false), 0);
  ASSERT_NE(entry->mixerSound, nullptr);
  hssSound* made = entry->mixerSound.get();
  EXPECT_EQ(made->pan, 128u);
  EXPECT_EQ(made->instanceLimit, -1);
  // Level 8 on the curve is 149. The level belongs to this start, not to the shared mixer sound,
  // so the next call can play the same entry at 10.
  EXPECT_EQ(Channel(0)->volume, 149u);
  EXPECT_EQ(manager.PlaySound(entry.get(), 10, true, true), 1);
  EXPECT_EQ(entry->mixerSound.get(), made);  // made once
  EXPECT_TRUE(Channel(1)->loop);
  EXPECT_TRUE(Channel(1)->music);
}

TEST_F(SoundManager, AnEntryWithoutAPlayableSoundIsNotAChannel) {
  Open();
  SSound empty;
  EXPECT_EQ(manager.PlaySound(&empty, 8, false, false), SSoundManager::kNoSound);
  std::unique_ptr<SSound> broken = WaveEntry(1, 4);
  // In a RIFF wave the first chunk's id starts at byte 12, after "RIFF", the size and "WAVE", four
  // bytes each.
  broken->record->data[12] = 'X';  // no "fmt " chunk
  EXPECT_EQ(manager.PlaySound(broken.get(), 8, false, false), SSoundManager::kNoSound);
  EXPECT_EQ(broken->mixerSound, nullptr);
  // Nothing was started: channel 0 is still free.
  EXPECT_TRUE(Channel(0)->stopped);
}

TEST_F(SoundManager, WithoutADeviceTheGameIsSilent) {
  hssDevice::SetFactory([]() -> std::unique_ptr<hssDevice> {
    struct Refusing : ManualAudioDevice {
      int Open(const hssFormat*, uint32_t, hssMixCallback, void*) override { return kBadFormat; }
    };
    return std::make_unique<Refusing>();
  });
  manager.Open(true, 6, 4, &musicChannels);
  EXPECT_FALSE(manager.GetSpeaker()->IsOpen());
  std::unique_ptr<SSound> entry = WaveEntry(1000, 10);
  EXPECT_EQ(manager.PlaySound(entry.get(), 8, false, false), hssSpeaker::kRefused);
  // With the speaker closed, the stop calls must still be accepted and do nothing.
  manager.StopSoundEffects();
  manager.StopMusic();
  manager.StopChannel(0);
}

TEST_F(SoundManager, StopSoundEffectsSparesTheMusicAndItsPause) {
  Open();
  std::unique_ptr<SSound> entry = WaveEntry(1000, 48000);
  int effect = manager.PlaySound(entry.get(), 10, true, false);
  int music = manager.PlaySound(entry.get(), 10, true, true);
  int pausedMusic = manager.PlaySound(entry.get(), 10, true, true);
  // PlaySound does not list a music channel by itself; the caller inserts the number it got back.
  musicChannels.insert(music);
  musicChannels.insert(pausedMusic);
  musicChannels.insert(hssSpeaker::kRefused);  // a refused start is listed too and skipped
  std::vector<int16_t> out;
  // Mixing moves the channels off their start, so resuming at the held position can be told from
  // starting over.
  ManualAudioDevice::Last()->MixBuffers(1, out);
  manager.GetSpeaker()->PauseChannel(pausedMusic);
  uint64_t heldAt = Channel(pausedMusic)->position;

  manager.StopSoundEffects();
  EXPECT_TRUE(Channel(effect)->stopped);
  EXPECT_FALSE(Channel(music)->stopped);
  EXPECT_FALSE(Channel(music)->paused);
  EXPECT_FALSE(Channel(pausedMusic)->stopped);
  EXPECT_TRUE(Channel(pausedMusic)->paused);
  EXPECT_EQ(musicChannels.size(), 3u);

  manager.GetSpeaker()->ResumeChannel(pausedMusic);
  EXPECT_EQ(Channel(pausedMusic)->position, heldAt);  // resumes where it stood
  ManualAudioDevice::Last()->MixBuffers(1, out);
  EXPECT_GT(Channel(pausedMusic)->position, heldAt);
}

TEST_F(SoundManager, StopMusicAndStopChannelEmptyTheSet) {
  Open();
  std::unique_ptr<SSound> entry = WaveEntry(1000, 48000);
  int effect = manager.PlaySound(entry.get(), 10, true, false);
  int first = manager.PlaySound(entry.get(), 10, true, true);
  int second = manager.PlaySound(entry.get(), 10, true, true);

  manager.StopMusic();  // an empty set changes nothing
  EXPECT_FALSE(Channel(first)->stopped);

  musicChannels.insert(first);
  musicChannels.insert(first);
  musicChannels.insert(second);
  manager.StopChannel(first);  // every occurrence goes
  EXPECT_EQ(musicChannels.count(first), 0u);
  EXPECT_TRUE(Channel(first)->stopped);
  EXPECT_FALSE(Channel(second)->stopped);

  manager.StopMusic();
  EXPECT_TRUE(musicChannels.empty());
  EXPECT_TRUE(Channel(second)->stopped);
  // StopMusic goes by the set, not by the channel's music flag: the unlisted music channel above
  // kept playing, and so does this effect.
  EXPECT_FALSE(Channel(effect)->stopped);
  manager.StopChannel(hssSpeaker::kRefused);
}

}  // namespace
