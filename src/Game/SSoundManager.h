#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

class PdbFile;
class Preferences;
class SGame;
class SSound;
class hssSpeaker;

// The game's front to the mixer: opens the speaker, turns volume levels 0..10 into mixer volumes,
// plays sound entries and stops sounds: all but the music, the music, or one channel.
class SSoundManager {
 public:
  // Channels that play music (a multiset: a channel index may be listed more than once).
  using MusicChannelSet = std::unordered_multiset<int32_t>;

  // What PlaySound answers when the entry has no sound to play (never a channel index).
  static constexpr int kNoSound = -1;

  explicit SSoundManager(SGame* owner = nullptr);
  ~SSoundManager();
  SSoundManager(const SSoundManager&) = delete;
  SSoundManager& operator=(const SSoundManager&) = delete;

  // Takes the game's database and music set, then opens the speaker from its preferences.
  void Init(SGame* owner);
  // Makes the speaker with 30 ms buffers and opens it, stereo or mono (a failure leaves it closed
  // and the game silent), then sets the volumes. The music set belongs to the caller.
  void Open(bool stereo, int soundLevel, int musicLevel, MusicChannelSet* musicChannels);
  // The same by the preferences soundIsStereo, soundVolume and musicVolume.
  void Open(const Preferences& preferences, MusicChannelSet* musicChannels);

  // (level / 10) ^ 2.4 x 256 in single precision; 0 below level 0.
  static uint32_t MixerVolume(int level);

  void SetVolumes(int soundLevel, int musicLevel);
  // The channel index; -1 when the entry has no sound; -1000 when the mixer refuses.
  int PlaySound(SSound* sound, int level, bool loop, bool music);
  // Stops every channel except those of the music-channel set.
  void StopSoundEffects();
  // Stops the channels of the music-channel set and empties it.
  void StopMusic();
  // Removes the channel from the music-channel set and stops it.
  void StopChannel(int index);
  // Pauses and resumes the sound output while the mixer's device is open.
  void PauseOutput();
  void ResumeOutput();

  hssSpeaker* GetSpeaker() const { return speaker_.get(); }

  SGame* game;
  PdbFile* database = nullptr;

 private:
  std::unique_ptr<hssSpeaker> speaker_;
  MusicChannelSet* musicChannels_ = nullptr;
};
