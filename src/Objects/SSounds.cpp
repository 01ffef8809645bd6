#include "Objects/SSounds.h"

#include <cstring>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SExplorationHost.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"
#include "Objects/SMusicModuleGroup.h"
#include "Objects/SMusicModuleHeader.h"
#include "hss/hssSpeaker.h"

void SSounds::StopAll() {
  if (game != nullptr) {
    const SGameContext context(game);
    SSoundManager* manager = context.Sound();
    SExplorationHost* exploration = context.Exploration();
    if (exploration != nullptr && exploration->areaSoundChannel >= 0) {
      if (manager != nullptr) manager->StopChannel(exploration->areaSoundChannel);
      exploration->areaSoundChannel = -1;
    }
    if (manager != nullptr) {
      manager->StopSoundEffects();
      manager->StopMusic();
    }
  }
  // Stopped first: the mixer plays the entries' sounds.
  entries.DeleteNamedItems();
}

void SSounds::MarkTypeSounds() {
  for (SSound* entry : entries) entry->lazy = 1;
  // Monster looks' sounds are preloaded per map.
  if (game == nullptr) return;
  for (const SMonsterAppearance* look : game->monsterTypes.appearances) {
    for (const char* sound : {look->attackSound, look->hurtSound, look->deathSound, look->idleSound}) {
      if (SSound* entry = Find(sound)) entry->lazy = 0;
    }
  }
  // Map objects' sounds load with the map, not on first play.
  for (const SMapObject* object : game->mapObjects.objects)
    for (const char* name : {object->sound1, object->sound2, object->sound3})
      if (SSound* entry = Find(name)) entry->lazy = 0;
}

SSounds::SSounds() = default;

SSounds::~SSounds() {
  StopAll();
  streams.clear();
}

void SSounds::SerializeCounts(SArchive& archive, uint16_t& firstForm, uint16_t& secondForm,
                              uint16_t& sounds) {
  archive.SerializeTag(kChunkTag);
  archive.SerializeShort(firstForm);
  archive.SerializeShort(secondForm);
  archive.SerializeShort(sounds);
}

void SSounds::LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version) {
  uint16_t firstForm = 0, secondForm = 0, sounds = 0;
  {
    std::unique_ptr<PdbRecord> counts = ReadChunk(database, cursor, archive);
    SerializeCounts(archive, firstForm, secondForm, sounds);
  }
  // The game keeps no music modules: their records are stepped over.
  for (uint16_t i = 0; i < firstForm; ++i) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    SMusicModuleHeader header;
    header.Serialize(archive, version);
    cursor += header.SampleRecords();
  }
  for (uint16_t i = 0; i < secondForm; ++i) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    SMusicModuleGroup group;
    group.Serialize(archive, version);
    cursor += group.FollowingRecords();
  }
  // The sound data stays in the database until the sound is first needed.
  for (uint16_t i = 0; i < sounds; ++i) {
    const uint32_t index = cursor;
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    auto entry = std::make_unique<SSound>();
    entry->SerializeRecord(archive, version);
    if (entry->external == 0) {
      entry->database = &database;
      entry->recordIndex = static_cast<uint16_t>(index);
    }
    entries.Add(std::move(entry));
  }
}

int SSounds::PlayEntry(SSound* entry, int level, bool loop, bool musicGroup) {
  if (entry == nullptr) return kNoSound;
  entry->Load();
  if (entry->mixerSound == nullptr) entry->CreateMixerSound();
  if (entry->mixerSound == nullptr) return kNoSound;
  SSoundManager* manager = game != nullptr ? SGameContext(game).Sound() : nullptr;
  if (manager == nullptr) return hssSpeaker::kRefused;
  return manager->PlaySound(entry, level, loop, musicGroup);
}

int SSounds::Play(const char* name, int level, bool loop) {
  return PlayEntry(Find(name), level, loop, false);
}

int SSounds::PlayStream(const std::string& resourceId) {
  auto found = streams.find(resourceId);
  if (found == streams.end()) {
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    resources.GetOrFail(resourceId);
    if (resources.GetExtension(resourceId) != ".ogg")
      FATAL_ERROR_DETAIL("Objects/SSounds", 671, "\"%s\" is not an Ogg stream", resourceId.c_str());
    auto entry = std::make_unique<SSound>();
    entry->stream = 1;
    entry->opus = resources.GetOrFail<Daxo::Opus>(resourceId);
    found = streams.emplace(resourceId, std::move(entry)).first;
  }
  SSound* entry = found->second.get();
  if (entry->mixerSound == nullptr) entry->CreateMixerSound();
  if (entry->mixerSound == nullptr) return kNoSound;
  SSoundManager* manager = game != nullptr ? SGameContext(game).Sound() : nullptr;
  if (manager == nullptr) return hssSpeaker::kRefused;
  // Level 10: the mixer's music volume alone sets the loudness.
  return manager->PlaySound(entry, 10, true, true);
}

const char* SSounds::MusicResource(const char* key) {
  static constexpr struct {
    const char* key;
    const char* resource;
  } kMusic[] = {
      {"bmus_main", "music/title"},          {"bmus_fight", "music/battle"},
      {"bmus_surfaceday", "music/daylight"}, {"bmus_surfacenight", "music/midnight"},
      {"bmus_dungeon", "music/dungeon"},
  };
  for (const auto& music : kMusic) {
    if (key != nullptr && std::strcmp(key, music.key) == 0) return music.resource;
  }
  return "music/tavern";
}

int SSounds::PlayMusic(const char* key) {
  int channel = PlayStream(MusicResource(key));
  if (channel >= 0 && game != nullptr) SGameContext(game).MusicChannels().insert(channel);
  return channel;
}
