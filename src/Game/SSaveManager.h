#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Game/SEntryIdentity.h"
#include "Game/SPlayer.h"
#include "Game/SSaveNameEntry.h"
#include "Game/SSaveSlotInfo.h"
#include "Game/SWorldPlacement.h"

class PdbFile;
class SArchive;
class SDungeonMap;
class SDungeonWorld;
class SGame;

// Writes and reads save games: one database container per file in the user data folder.
class SSaveManager {
 public:
  static constexpr uint8_t kVersion = 133;
  static constexpr uint16_t kHeaderRecord = 3000;
  static constexpr uint16_t kWorldListRecord = 3001;
  static constexpr uint16_t kGlobalsRecord = 3002;
  static constexpr uint16_t kPlayerRecord = 3003;
  static constexpr uint16_t kExplorationRecord = 3004;
  static constexpr uint16_t kInventoryRecord = 3005;
  static constexpr uint16_t kDictionaryRecord = 3006;
  static constexpr uint16_t kMapNotesRecord = 3007;
  // The identities of the entries whose states the map state records hold; saves written before it
  // lack it, and their states go to the entries of their ids.
  static constexpr uint16_t kEntryIdentitiesRecord = 3008;
  static constexpr uint8_t kEntryIdentitiesTag = 'E';
  static constexpr uint8_t kEntryKindsTag = 'K';
  static constexpr uint8_t kWorldPlacementsTag = 'W';
  static constexpr uint8_t kWorldOwnTag = 'O';
  static constexpr uint8_t kLastMapObjectKind = 43;
  static constexpr uint16_t kFirstWorldRecord = 3010;
  static constexpr uint8_t kDictionaryTag = 'U';
  // The thumbnail: 256 x 144 from version 127, 80 x 50 before.
  static constexpr uint32_t kThumbnailBytes = 256 * 144 * 2;
  static constexpr uint32_t kOldThumbnailBytes = 80 * 50 * 2;
  static constexpr uint8_t kFirstLargeThumbnailVersion = 127;
  static constexpr uint8_t kFirstMapNotesVersion = 129;
  static constexpr const char* kQuickSaveName = "QuickSave.save";
  static constexpr int32_t kLastSlot = 20;
  // Larger than any save a world of this game writes: a bigger file is refused unread.
  static constexpr uint64_t kLargestSave = 128ull * 1024 * 1024;
  // The built-in packages a game opens, in this order, before the world files the scan finds.
  static constexpr const char* kPackages[3] = {"OrvaneSound", "OrvaneRes", "OrvaneBase"};
  // The ids of their worlds, by which the game finds them.
  static constexpr const char* kPackageIds[3] = {"bsnd", "bres", "base"};

  // Why the last load was refused.
  enum class LoadRefusal : uint8_t {
    kNone,
    kDamaged,       // missing, unreadable, too large, not a save, or damaged records
    kMissingWorld,  // a saved world is not installed; its title is the game's missingWorldName
    kMissingMap,    // no installed map can take the player
  };

  struct Dictionary {
    std::vector<std::unique_ptr<SSaveNameEntry>> entries;
    uint16_t count = 0;
  };

  // What record 3000 holds.
  struct Header {
    uint8_t version = 0;
    const uint8_t* thumbnail = nullptr;  // into the record
    uint32_t thumbnailLength = 0;
    std::string mapTitle;
    std::string timeText;
  };

  SSaveManager();
  ~SSaveManager();
  SSaveManager(const SSaveManager&) = delete;
  SSaveManager& operator=(const SSaveManager&) = delete;

  // The start map of "base" that a load whose map is gone falls back to, by a world's start-location
  // code, and the party's cell on it in map coordinates.
  struct StartMap {
    const char* name;
    int32_t x, y;
  };
  static StartMap StartMapOf(uint8_t startLocation);

  // "Save%u.save" of the slot.
  static std::string SlotFileName(uint32_t slot);
  // True for the names the game saves under: a slot's and the quick save's.
  static bool IsSaveFileName(const std::string& name);
  // The day-and-time text of a game clock in minutes.
  static std::string FormatDayAndTime(uint32_t minutes);
  // Reads record 3000 with a checking archive: false on wrong tags, an unknown version, a thumbnail
  // whose length does not suit the version, or a short record.
  static bool ReadHeader(SArchive& archive, Header& header);

  // False on any failure (create, write, rename); the old file then stays as it was.
  bool WriteSave(const std::string& fileName);
  // True when the game was restored. A file that is missing, damaged or not a save, one that needs
  // a world that is not installed (its title then in the game's missingWorldName) and one whose map
  // no installed world has fail before anything changes, each with one error-log line naming the
  // file and the cause and the reason in lastRefusal.
  bool LoadSave(const std::string& fileName);

  bool SaveToSlot(uint32_t slot);
  bool LoadFromSlot(uint32_t slot);
  bool SlotExists(uint32_t slot);
  // True when no file of the slot remains.
  bool DeleteSlot(uint32_t slot);
  // The slot's summary, or null when the slot holds no readable save.
  std::unique_ptr<SSaveSlotInfo> ReadSlotInfo(int32_t slot);
  // True when "QuickSave.save" was written strictly later than "Save0.save".
  bool IsQuickSaveNewer();
  // The save that continuing a game loads: the quick save when slot 0 is missing or the quick save
  // exists and is newer; otherwise slot 0 (equal times go to slot 0).
  std::string ChooseContinueSave();
  // A save killed before its rename leaves its temporary file beside the save (which is whole); the
  // next write of that save removes it. Once, at start-up, before any save is read, all of them go.
  void RemoveStaleTemporarySaves();
  // Prepares a new game; answers true.
  bool StartNewGame();
  // Opens every world a game opens, once, at start-up: a world file whose records do not read is left
  // out of the list (with a log line naming it), so that a broken add-on never stops a game. The game
  // then holds the start-up's packages again.
  void CheckWorldFiles();

  // The save dictionaries: index 0 of each holds the empty name.
  void ResetDictionaries();
  uint16_t GetItemTypeIndex(const char* name, const void* record);
  uint16_t GetMonsterTypeIndex(const char* name, const void* record);
  uint16_t GetSpellIndex(const char* name, const void* record);
  void SerializeDictionaries(SArchive& archive);
  void DeserializeDictionaries(SArchive& archive);

  // Record 3008 by the map state record it speaks for: each saved entry's identity, in the record's order.
  using EntryIdentities = std::map<uint16_t, std::vector<SEntryIdentity>>;
  // What the world placed on each map, by the same records.
  using WorldPlacements = std::map<uint16_t, SWorldPlacement>;
  // Both ways, with the kinds of map object the entries hold after the lists when any is known, then, with
  // `placements`, what the world placed on each listed map and which of it the map's state holds as
  // placed. Reading rejects (checking archive) what the writer never gives: map state records out of
  // their order, a cell neither on a map nor none, a kind no map object has, an id of the world's placing
  // out of its order, one held as placed that the world did not place, bytes after the last list. A save
  // written before the placings, or the held ones, were kept ends without them.
  static void SerializeEntryIdentities(SArchive& archive, EntryIdentities& identities,
                                       WorldPlacements* placements = nullptr);
  static void SerializeEntryKinds(SArchive& archive, EntryIdentities& identities);
  static void SerializeWorldPlacements(SArchive& archive, const EntryIdentities& identities,
                                       WorldPlacements& placements);
  static void SerializeWorldOwn(SArchive& archive, const EntryIdentities& identities,
                                WorldPlacements& placements);
  // The identities kept for a map state record; null when the save kept none for it.
  const std::vector<SEntryIdentity>* EntryIdentitiesOf(uint16_t record) const;
  // The same, counting the record as one a world's list names.
  const std::vector<SEntryIdentity>* ClaimEntryIdentities(uint16_t record);
  // What the world placed on the map of a state record when the save was made; null when the save kept
  // none.
  const SWorldPlacement* WorldPlacementOf(uint16_t record) const;

  SGame* game = nullptr;
  Dictionary itemTypes;
  Dictionary monsterTypes;
  Dictionary spells;
  // The player read from a slot for the save and load screen.
  SPlayer summaryPlayer;
  LoadRefusal lastRefusal = LoadRefusal::kNone;
  // What the readers of a load passed over because no loaded world defines it ("the quest "x""),
  // or changed to fit the worlds that opened, once each: the rest of each log line after "The save
  // "..." was loaded". A load logs them when it succeeds.
  std::vector<std::string> dropped;
  void NoteDropped(const std::string& what);
  // A saved value the worlds of the load no longer take as it was: `what` says what became of it
  // ("the item "x" in condition 1000 is brought to its type's most, 800").
  void NoteChanged(const std::string& what);
  // One thing of a dictionary name no loaded world defines went from `place` ("in the pack", "on the map
  // "x""): the line for the name counts them by place. An index that names a defined record is no such
  // name.
  void CountDropped(const Dictionary& dictionary, uint16_t index, const std::string& place);
  // By dictionary and index, the places in the order first counted, each with its count.
  std::map<std::pair<const Dictionary*, uint16_t>, std::vector<std::pair<std::string, uint32_t>>>
      droppedCounts;
  // One thing of a dictionary name no loaded world defines was put in the place of by the worlds' own (a
  // monster of a type a later world renamed, by the world's monster): the name gets no line unless
  // something of it went too.
  void CountReplaced(const Dictionary& dictionary, uint16_t index);
  std::set<std::pair<const Dictionary*, uint16_t>> replacedNames;
  // The game minute of the save a load reads: no time the writer put into its records lies later.
  uint32_t saveClock = UINT32_MAX;
  // Whether the game's tables hold every world the load opens; while not, names a world may define
  // are not refused as unknown before the load has opened the worlds.
  bool tablesComplete = true;
  // Record 3008 of the save being read, and whether it has one.
  EntryIdentities entryIdentities;
  bool holdsEntryIdentities = false;
  WorldPlacements worldPlacements;
  // The map state records whose identities a world's list has named.
  std::set<uint16_t> claimedIdentities;
  // The maps each saved world's record lists, by the world's id, and whether the world's record lists the
  // map: a map a later world moved takes the state of the world that had it unless its world kept one.
  std::map<std::string, std::vector<std::string>> savedMaps;
  bool KeepsStateOf(const std::string& worldId, const std::string& map) const;

  // The record a read dictionary index resolves to; null for an index the dictionary lacks or a
  // name no loaded world defines.
  static const void* ResolveIndex(const Dictionary& dictionary, uint16_t index);
  // The same for an index read from a save: one the dictionary cannot hold was never written by the
  // game and rejects the record as damaged.
  static const void* ResolveSavedIndex(const Dictionary& dictionary, uint16_t index, SArchive& archive);
  // "a, b and c", as the load's lines list things.
  static std::string JoinedText(const std::vector<std::string>& parts);
  // The name a read dictionary index stands for; empty for one the dictionary lacks.
  static const char* SavedName(const Dictionary& dictionary, uint16_t index);

 private:
  struct SavedWorld {
    std::string id;
    std::string title;
    uint32_t record = 0;
  };
  struct WorldList {
    std::string currentWorldId;
    std::string currentMapName;
    uint8_t startLocation = 3;
    std::vector<SavedWorld> worlds;
  };

  // Where a load puts the player.
  struct Place {
    SDungeonWorld* world = nullptr;
    SDungeonMap* map = nullptr;
    bool fallback = false;  // the saved map is not installed: a start map of "base" instead
    int32_t x = 0, y = 0;   // the fallback's cell in map coordinates
    // The start maps looked for that are not installed: the save's code's, then the world's own.
    std::vector<std::string> missingStarts;
  };

  static uint16_t IndexOf(Dictionary& dictionary, const char* name, const void* record);
  static void ReadWorldList(SArchive& archive, int version, WorldList& list);
  // Opens the file from the user data folder as a save (type and creator "OrvS"), never fatally; a
  // file larger than kLargestSave is not read. The cause of a failure goes to `cause` when given.
  bool OpenSaveFile(const std::string& fileName, PdbFile& file, std::string* cause = nullptr);
  // Header and world list of an opened save, read with checking archives; false when damaged, with
  // the record and its damage in `cause`.
  bool ReadWorldListOf(PdbFile& file, uint8_t& version, WorldList& list, std::string& cause);
  // Record 3008 of the file into entryIdentities, when the file has one; false when it is damaged, with
  // the damage in `cause`.
  bool ReadEntryIdentitiesOf(PdbFile& file, std::string& cause);
  // The maps each world of the list keeps a state of, into savedMaps; a record that does not read names
  // none (its check says how it is damaged).
  void ReadSavedMaps(PdbFile& file, int version, const WorldList& list);
  // The saved map of an installed world, else the start map of "base" for the save's start-location
  // code, else the one for the code "base" has now; false when none is installed.
  bool FindPlace(const WorldList& list, Place& place) const;
  // Every check a load makes before the running game changes; false with lastRefusal and the cause.
  bool VetSave(const std::string& fileName, PdbFile& file, uint8_t& version, uint32_t& clock,
               std::string& cause);
  // Reads every record the load needs with checking archives into scratch objects, checked against
  // the maps and tables of the running game; false with the record and its damage in `cause`. The
  // save's game minute goes to `clock`.
  bool CheckSave(PdbFile& file, uint8_t& version, uint32_t& clock, std::string& cause);
  // Whether every world a new game or a load opens is loaded now.
  bool HoldsEveryGameWorld() const;
  void StopSounds();
  // The built-in packages, then every enabled world file; one whose records do not read is left out of
  // the list with a log line, and the worlds are opened again without it.
  void OpenGameWorlds();
  // The rest of a load once the game was emptied; false, with the cause, for a saved world that did
  // not open or a map that no opened world has.
  bool RestoreGame(PdbFile& file, uint8_t version, std::string& cause);
  // The one error-log line of a refused load.
  void LogRefusal(const std::string& fileName, const std::string& cause) const;
  // One error-log line for each thing a load passed over or changed.
  void LogDropped(const std::string& fileName, const std::vector<std::string>& dropped) const;
};
