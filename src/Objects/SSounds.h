#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Core/PointerArray.h"
#include "Objects/SSound.h"
#include "Objects/STypeTable.h"

class PdbFile;
class SArchive;

// The sound bank: the sound effects of the loaded worlds (chunk ','), played by name, and the music
// streams played from the resources.
class SSounds : public STypeTable {
 public:
  static constexpr uint8_t kChunkTag = ',';
  // "No sound": an unknown name, a null entry or an entry the mixer cannot play (never a channel).
  static constexpr int kNoSound = -1;

  SSounds();
  ~SSounds();
  SSounds(const SSounds&) = delete;
  SSounds& operator=(const SSounds&) = delete;

  // Chunk ',': the counts record, the music modules of both forms stepped over, then one record per
  // sound, of which only the name and the data's place are kept. In the game's bank, an external
  // sound whose file no resource location holds is fatal, naming its record.
  void LoadFromWorld(PdbFile& database, uint32_t& cursor, SArchive& archive, int version);
  // The counts record in both directions: modules of the first form, of the second, sounds.
  static void SerializeCounts(SArchive& archive, uint16_t& firstForm, uint16_t& secondForm, uint16_t& sounds);

  // The first entry of that name, or null.
  SSound* Find(const char* name) const { return entries.FindItemByName(name); }
  // Plays the named sound at a level 0..10: the channel, kNoSound, or the mixer's refusal.
  int Play(const char* name, int level, bool loop);
  int PlayEntry(SSound* entry, int level, bool loop, bool musicGroup);
  // Plays a ".ogg" stream resource looping in the music group at full volume (any other kind is
  // fatal); the entry is made on first use and kept.
  int PlayStream(const std::string& resourceId);
  // Plays the stream of a music key and counts its channel as music.
  int PlayMusic(const char* key);
  // The stream resource of a music key.
  static const char* MusicResource(const char* key);

  // Stops the exploration state's own sound, every sound effect and the music, then deletes every
  // entry (a game reset).
  void StopAll();
  // Marks every entry as loaded on first play, except those a monster look or map-object kind names.
  void MarkTypeSounds();

  PointerArray<SSound> entries;
  std::map<std::string, std::unique_ptr<SSound>> streams;
};
