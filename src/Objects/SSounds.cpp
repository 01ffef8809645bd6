/*
 * Fills the sound bank from a world, then plays its effects by name and music from resources.
 * Loading keeps just the header of a sound; PlayEntry fetches the data and builds the mixer sound
 * when it is first wanted. Effects live in entries and music in streams, but both end in the sound
 * manager's PlaySound, reached through the game object. Whatever is playing has to stop before its
 * entry is deleted.
 */
#include "Objects/SSounds.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/WorldPath.h"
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
  // A bank without a game has no manager to stop, so its entries are simply deleted. The streams
  // map is left alone here; the destructor clears it.
  if (game != nullptr) {
    const SGameContext context(game);
    SSoundManager* manager = context.Sound();
    SExplorationHost* exploration = context.Exploration();
    if (exploration != nullptr && exploration->areaSoundChannel >= 0) {
      if (manager != nullptr) manager->StopChannel(exploration->areaSoundChannel);
      // Marks the channel as gone, so that a later call does not stop a sound that has since taken
      // the same number.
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
  // Everything goes back to lazy first, so marks left by an earlier call do not survive a change
  // of looks or objects.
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
  // Must precede streams.clear(): the music being played belongs to an entry of that map.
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

namespace {

// An external sound's data is its file among the resources alone: without one, the game would end
// where the sound is first played. The file's folder is listed (the last one kept for the next
// sound); no sound data is read.
void RequireExternalFile(const SSound& sound, const std::string& recordName, std::string& listedFolder,
                         std::vector<std::string>& listed) {
  const std::string id = WorldPath::FromSName(sound.name);
  // The id splits at its last slash: "effects/town/bell" gives the folder "effects/town" and the
  // file "bell". An id without a slash counts as not found.
  const size_t slash = id.rfind('/');
  bool found = false;
  if (Daxo::ResourceSystem::IsValidId(id) && slash != std::string::npos) {
    const std::string folder = id.substr(0, slash);
    if (folder != listedFolder) {
      Daxo::ResourceSystem::Instance().ListResources(folder, listed);
      listedFolder = folder;
    }
    // The binary search relies on ListResources giving the names in sorted order.
    found = std::binary_search(listed.begin(), listed.end(), id.substr(slash + 1));
  }
  if (!found)
    FATAL_ERROR_DETAIL("Objects/SSounds", 98,
                       "The external sound \"%s\" has no file \"%s\" among the resources, in \"%s\"",
                       sound.name.name != nullptr ? sound.name.name : "", id.c_str(), recordName.c_str());
}

}  // namespace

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
    // ReadChunk has already moved the cursor past the header; this adds the sample records behind
    // it. With the header at 10 and 3 sample records, the cursor goes from 11 to 14.
    cursor += header.SampleRecords();
  }
  for (uint16_t i = 0; i < secondForm; ++i) {
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    SMusicModuleGroup group;
    group.Serialize(archive, version);
    cursor += group.FollowingRecords();
  }
  // The sound data stays in the database until the sound is first needed.
  std::string listedFolder;
  std::vector<std::string> listed;
  for (uint16_t i = 0; i < sounds; ++i) {
    // Taken before ReadChunk moves the cursor on, since Load later reads this same record again by
    // its index.
    const uint32_t index = cursor;
    std::unique_ptr<PdbRecord> record = ReadChunk(database, cursor, archive);
    auto entry = std::make_unique<SSound>();
    entry->SerializeRecord(archive, version);
    if (entry->external == 0) {
      // The entry keeps a bare pointer, so the database must stay open until the sound's first
      // Load.
      entry->database = &database;
      entry->recordIndex = static_cast<uint16_t>(index);
    } else if (game != nullptr) {
      RequireExternalFile(*entry, archive.GetRecordName(), listedFolder, listed);
    }
    entries.Add(std::move(entry));
  }
}

// Load returns at once when a source is already set, so repeated plays reuse the data and the
// mixer sound. A failed build leaves mixerSound null and is tried again on the next play. The
// mixer sound is checked before the manager, so an unplayable entry gives kNoSound even in a bank
// without a game.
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
    // Makes SSound::Load return early for this entry; its data comes from opus, which
    // CreateMixerSound tries first.
    entry->stream = 1;
    entry->opus = resources.GetOrFail<Daxo::Opus>(resourceId);
    // The map owns the entry from here on, so playing the same id again skips the resource checks
    // and reuses the mixer sound.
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
    // The whole key must match: "bmus_fight" gives "music/battle". A null or unknown key falls
    // through to the tavern music.
    if (key != nullptr && std::strcmp(key, music.key) == 0) return music.resource;
  }
  return "music/tavern";
}

int SSounds::PlayMusic(const char* key) {
  int channel = PlayStream(MusicResource(key));
  // Channel 0 is valid, while kNoSound (-1) stays out of the set.
  if (channel >= 0 && game != nullptr) SGameContext(game).MusicChannels().insert(channel);
  return channel;
}
