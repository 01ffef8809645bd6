/*
 * Plays the game's sounds through one mixer speaker and keeps music apart from effects. Until Open
 * has created the speaker, volume changes and stops do nothing to it and plays are refused. The
 * set of music channel indexes belongs to the caller and is shared by pointer: StopSoundEffects
 * spares the channels in it, while StopMusic and StopChannel remove from it what they stop.
 */
#include "Game/SSoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Core/Preferences.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGameContext.h"
#include "Objects/SSound.h"
#include "hss/hssSound.h"
#include "hss/hssSpeaker.h"

SSoundManager::SSoundManager(SGame* owner) : game(owner) {}

SSoundManager::~SSoundManager() {
  if (speaker_) speaker_->Close();
  speaker_.reset();
}

void SSoundManager::Init(SGame* owner) {
  game = owner;
  const SGameContext context(owner);
  database = context.GetGameData();
  Open(context.GetPreferences(), &context.MusicChannels());
}

// The volumes come last because SetVolumes returns early while there is no speaker.
void SSoundManager::Open(bool stereo, int soundLevel, int musicLevel, MusicChannelSet* musicChannels) {
  musicChannels_ = musicChannels;
  speaker_ = std::make_unique<hssSpeaker>(30);
  // Closed on failure: every later play is refused and the game goes on silent.
  if (speaker_->Open(stereo) != 0) Daxo::LogNotice("No audio device was found; the game runs without sound.");
  SetVolumes(soundLevel, musicLevel);
}

void SSoundManager::Open(const Preferences& preferences, MusicChannelSet* musicChannels) {
  Open(preferences.soundIsStereo, preferences.soundVolume, preferences.musicVolume, musicChannels);
}

// Maps a level to mixer gain on a power curve, where 256 is level 10: level 5 gives 0.5^2.4 * 256,
// about 48.5, cut to 48.
uint32_t SSoundManager::MixerVolume(int level) {
  if (level <= 0) return 0;
  float volume = std::pow(static_cast<float>(level) / 10.0f, 2.4f) * 256.0f;
  // Far above level 10 the mixer's cap applies anyway; keep the conversion defined.
  if (!(volume < 65536.0f)) return 65536;
  return static_cast<uint32_t>(volume);
}

void SSoundManager::SetVolumes(int soundLevel, int musicLevel) {
  if (!speaker_) return;
  speaker_->SetEffectsVolume(MixerVolume(std::clamp(soundLevel, 0, Preferences::kLoudestVolume)));
  speaker_->SetMusicVolume(MixerVolume(std::clamp(musicLevel, 0, Preferences::kLoudestVolume)));
}

// The mixer sound is built on the first play and kept in the SSound for later ones. `music` only
// goes to the speaker: the channel is not added to the music set here, and outside it
// StopSoundEffects stops it too.
int SSoundManager::PlaySound(SSound* sound, int level, bool loop, bool music) {
  if (!sound) return kNoSound;
  if (!sound->mixerSound) sound->CreateMixerSound();
  if (!sound->mixerSound) return kNoSound;
  if (!speaker_) return hssSpeaker::kRefused;
  return speaker_->Play(sound->mixerSound.get(), MixerVolume(level), loop, music);
}

void SSoundManager::StopSoundEffects() {
  if (!speaker_) return;
  hssDeviceLock lock(speaker_->GetDevice());
  // The paused flags must be saved first, since the next loop clears them on every channel, music
  // included.
  std::vector<std::pair<hssChannel*, uint8_t>> kept;
  if (musicChannels_)
    for (int32_t index : *musicChannels_)
      if (hssChannel* channel = speaker_->GetChannel(index)) kept.emplace_back(channel, channel->paused);
  for (int i = 0; i < speaker_->GetChannelCount(); ++i) {
    hssChannel* channel = speaker_->GetChannel(i);
    channel->stopped = 1;
    channel->paused = 0;
  }
  for (auto& [channel, paused] : kept) {
    channel->stopped = 0;
    channel->paused = paused;
  }
}

void SSoundManager::StopMusic() {
  if (!speaker_ || !musicChannels_) return;
  {
    hssDeviceLock lock(speaker_->GetDevice());
    for (int32_t index : *musicChannels_) {
      if (hssChannel* channel = speaker_->GetChannel(index)) {
        channel->stopped = 1;
        channel->paused = 0;
      }
    }
  }
  // Emptied so that a later effect on one of these channels is not spared as music.
  musicChannels_->clear();
}

void SSoundManager::StopChannel(int index) {
  if (musicChannels_) musicChannels_->erase(index);
  if (speaker_) speaker_->StopChannel(index);
}

void SSoundManager::PauseOutput() {
  if (speaker_ && speaker_->IsOpen()) speaker_->GetDevice()->Pause();
}

void SSoundManager::ResumeOutput() {
  if (speaker_ && speaker_->IsOpen()) speaker_->GetDevice()->Resume();
}
