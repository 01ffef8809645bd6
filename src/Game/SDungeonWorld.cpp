/*
 * Loads a world file into the game's shared tables and this world's maps, and writes, restores and
 * checks the world's part of a save. Loading reads the header first, because its version decides
 * the chunk order, then passes one cursor and one archive through the chunks, and last turns the
 * world's local numbers into shared indexes. A saved world is one record listing its maps,
 * followed by one record for each map; restoring and checking go through the same helpers for that
 * first record. Lookups of tiles, neighbours and moved maps all rest on map names, so a name
 * decides which map takes a state.
 */
#include "Game/SDungeonWorld.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/PdbRecord.h"
#include "Core/PdbWriter.h"
#include "Core/SArchive.h"
#include "Core/SWorldFileEntry.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SGame.h"
#include "Game/SMapEntry.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SMonster.h"
#include "Game/SSaveManager.h"
#include "Game/WorldChunkOrder.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SItemTypes.h"
#include "Objects/SMonsterType.h"
#include "Objects/SRace.h"
#include "Objects/SRaces.h"

SDungeonWorld::SDungeonWorld() = default;

SDungeonWorld::~SDungeonWorld() {
  // The world owns the record its map picture points to, so it is freed here while the picture
  // still exists. A world without such a picture has nothing to free.
  if (worldMapPicture != nullptr) delete worldMapPicture->record;
}

// Writes the world's record at recordNumber and the state of map i at recordNumber + 1 + i.
// Nothing is written when false is returned. The fields go out in the order ReadWorldRecord takes
// them in, so the two must change together.
bool SDungeonWorld::SaveState(PdbWriter& writer, SArchive& archive, uint32_t recordNumber,
                              SSaveManager& saveManager) {
  // The last map's record has to fit a 16-bit id. With recordNumber 65530, five maps end at 65535
  // and pass, while six are refused. The check also keeps the narrowing casts below from losing
  // bits.
  if (recordNumber + maps.size() > 0xFFFF) return false;
  archive.Rewind();
  archive.SerializeTag(kStateTag);
  archive.SerializeInt(partyX);
  archive.SerializeInt(partyY);
  archive.SerializeInt(partyTime);
  uint16_t count = static_cast<uint16_t>(maps.size());
  archive.SerializeShort(count);
  for (size_t i = 0; i < maps.size(); ++i) {
    archive.SerializeString(maps[i]->name);
    uint16_t number = static_cast<uint16_t>(recordNumber + 1 + i);
    archive.SerializeShort(number);
  }
  // The world's own record goes out ahead of its maps' records because CheckState holds the file's
  // record table to that order. It also has to be added before the loop rewinds the shared archive
  // for the first map.
  writer.AddRecord(static_cast<uint16_t>(recordNumber), archive.GetBuffer(), archive.GetSize());
  for (size_t i = 0; i < maps.size(); ++i) {
    archive.Rewind();
    maps[i]->SaveState(archive, saveManager);
    writer.AddRecord(static_cast<uint16_t>(recordNumber + 1 + i), archive.GetBuffer(), archive.GetSize());
  }
  return true;
}

namespace {

// One line of the list in a world's record: a map's name and the id of the record with its state.
// The state records carry no map name, so this pairing alone tells whose state each one is.
struct ListedMap {
  std::string name;
  uint16_t record;
};

// The world record's own fields; the archive reads from the record, which must outlive it.
void ReadWorldRecord(SArchive& archive, int version, int32_t& x, int32_t& y, int32_t& time,
                     std::vector<ListedMap>& listed) {
  archive.SerializeTag(SDungeonWorld::kStateTag);
  // Fields an older save lacks keep what the caller put in them. Both LoadState and CheckState
  // start from zero, so a save of version 90 yields position (0, 0) and minute 0, and one of
  // version 95 a position with minute 0.
  if (version > 90) {
    archive.SerializeInt(x);
    archive.SerializeInt(y);
  }
  if (version >= 100) archive.SerializeInt(time);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // The loop ends on the first failed read, so a count larger than the record cannot run on. The
  // entry that failed is still in the list, which is why callers ask HasFailed before they use it.
  for (uint16_t i = 0; i < count && !archive.HasFailed(); ++i) {
    ListedMap map;
    archive.SerializeString(map.name);
    archive.SerializeShort(map.record);
    listed.push_back(std::move(map));
  }
  // A damaged count leaves maps unread, whose states would then be lost.
  if (const uint32_t left = archive.BytesPastEnd())
    archive.Reject(std::to_string(left) + " bytes follow its list of " + std::to_string(count) +
                   (count == 1 ? " map" : " maps"));
}

// The world's own record of a save read with a checking archive: empty when it reads, else what is wrong
// with it ("is missing", "is damaged: ...").
std::string ReadWorldRecordOf(PdbFile& database, int version, uint16_t recordNumber, int32_t& x, int32_t& y,
                              int32_t& time, std::vector<ListedMap>& listed) {
  std::unique_ptr<PdbRecord> record = database.ReadRecord(recordNumber);
  // The texts continue the "record <id> " that CheckState puts in front, giving for example
  // "record 12 is missing".
  if (!record) return "is missing";
  SArchive archive(nullptr);
  archive.SetChecking(true);
  archive.AttachRecord(*record);
  ReadWorldRecord(archive, version, x, y, time, listed);
  return archive.HasFailed() ? "is damaged: " + archive.GetFailure() : "";
}

// What the writer can have put in the world's own record: the party placed at a minute the save's clock
// has passed, on a cell of a surface tile (numbered 00 to 99 each way: (tile - 1) * 21 + cell) or of the
// border the widest map window puts round it. Any world's surface, or an earlier version of it, may
// have held that tile. Empty when it holds; else what does not.
std::string CheckParty(int version, int32_t x, int32_t y, int32_t time, const SSaveManager& saveManager) {
  // The minutes are compared as unsigned, so a negative value counts as a very late one: -1
  // becomes 4294967295 and is refused unless the clock has got that far.
  if (version >= 100 && uint32_t(time) > saveManager.saveClock)
    return "the party was placed at minute " + std::to_string(uint32_t(time)) +
           ", after the save's clock at " + std::to_string(saveManager.saveClock);
  // Saves up to version 90 hold no position, so there is none to judge.
  if (version <= 90) return "";
  constexpr int32_t size = SDungeonMap::kSurfaceSize, border = SDungeonWorld::kLargestBorder;
  // These are the extremes SetPartyPosition can produce. With 21 cells to a side, tile 00 starts
  // at (0 - 1) * 21 = -21 and tile 99 ends at 98 * 21 + 20 = 2078, so the first value past it is
  // 99 * 21 = 2079. The border widens the range at both ends.
  constexpr int32_t lowest = -size - border, past = 99 * size + border;
  if (x < lowest || y < lowest || x >= past || y >= past)
    return "the party stands at (" + std::to_string(x) + ", " + std::to_string(y) +
           "), beyond any surface of tiles 00 to 99";
  return "";
}

}  // namespace

// Restores the world from its record, then hands each listed map its own state record. Problems
// with the save are reported through archive.Reject, and the caller learns of them from HasFailed,
// as nothing is returned. A state whose map is gone is noted and skipped and does not fail the
// load.
void SDungeonWorld::LoadState(PdbFile& database, SArchive& archive, int version, uint16_t recordNumber,
                              SSaveManager& saveManager) {
  std::unique_ptr<PdbRecord> record = database.ReadRecord(recordNumber);
  if (!record) {
    archive.Reject("the world's state record " + std::to_string(recordNumber) + " is missing");
    return;
  }
  // The record stays in a local of the whole function because the archive reads directly from it.
  archive.AttachRecord(*record);
  std::vector<ListedMap> listed;
  int32_t x = 0, y = 0, time = 0;
  ReadWorldRecord(archive, version, x, y, time, listed);
  if (archive.HasFailed()) return;
  const std::string misplaced = CheckParty(version, x, y, time, saveManager);
  if (!misplaced.empty()) {
    archive.Reject(misplaced);
    return;
  }
  // The party's fields are set only once the record has been read to its end and the position has
  // passed CheckParty. The values go through locals so that a damaged record leaves the old ones
  // standing.
  partyX = x;
  partyY = y;
  partyTime = time;
  // Another world's map in the list is another world's state: the record is not this world's.
  std::vector<std::string> names;
  // The names are checked as a whole before the first map takes any state, since a record
  // belonging to another world would otherwise be spread over the maps by way of MovedMap.
  for (const ListedMap& entry : listed) names.push_back(entry.name);
  if (const std::string foreign = ForeignMap(names, *this, game != nullptr ? &game->worldList : nullptr);
      !foreign.empty()) {
    archive.Reject("the state of the world \"" + IdText() + "\" " + foreign);
    return;
  }
  for (const ListedMap& entry : listed) {
    SDungeonMap* map = FindMap(entry.name.c_str());
    if (map == nullptr) {
      const std::string what =
          "the state of the map \"" + entry.name + "\" that the world \"" + IdText() + "\" kept";
      // The holder is looked up separately because MovedMap gives null both when no other world
      // has the map and when the one that has it keeps a state of its own. The two cases are
      // reported differently below.
      const SDungeonMap* holder = game != nullptr ? game->worldList.FindMap(entry.name.c_str()) : nullptr;
      map = MovedMap(entry.name, saveManager);
      // The state follows the map to its new world. The map found there takes the place of the
      // missing one, and the code after this block loads it like any other.
      if (map != nullptr) {
        saveManager.NoteChanged(what + " went to the world \"" + map->world->IdText() +
                                "\", which holds the map now");
      } else if (holder != nullptr) {
        // Two states for one map cannot both apply, so the one saved under the world that now
        // holds the map wins and this one is passed over.
        saveManager.NoteChanged(what + " was dropped: the world \"" + holder->world->IdText() +
                                "\" holds the map now and kept a state of its own");
        continue;
      } else {
        // No world on the list has a map of this name, or there is no game to ask for the list.
        saveManager.NoteDropped("the state of the map \"" + entry.name + "\"");
        continue;
      }
    }
    // The record is read only after a map has been found for it, so a missing record of a dropped
    // state does not fail the load.
    std::unique_ptr<PdbRecord> mapRecord = database.ReadRecord(entry.record);
    if (!mapRecord) {
      archive.Reject("the state record " + std::to_string(entry.record) + " of map \"" + entry.name +
                     "\" is missing");
      return;
    }
    archive.AttachRecord(*mapRecord);
    // The entry identities and the world placement are looked up by the record's id, not the map's
    // name, so they stay with the state even when the map has moved to another world.
    map->LoadState(archive, version, saveManager, saveManager.EntryIdentitiesOf(entry.record),
                   saveManager.WorldPlacementOf(entry.record));
    // Maps earlier in the list have already taken their states by now, so after a failure the
    // world is partly restored and must not be treated as unchanged.
    if (archive.HasFailed()) return;
  }
}

// Goes through a saved world without loading it into any map and stops at the first problem, which
// it describes in failure. With a world given, each map is checked as LoadState would fill it;
// with null, a blank map stands in. The names reach maps as soon as the world's own record has
// passed, even if a map's state is refused later.
bool SDungeonWorld::CheckState(PdbFile& database, int version, uint16_t recordNumber,
                               SSaveManager& saveManager, const SDungeonWorld* world, std::string* failure,
                               std::vector<std::string>* maps) {
  // It always gives false, so a check can report and leave in one statement. The caller may pass
  // no string and learn only the result.
  auto fail = [&](uint16_t id, const std::string& what) {
    if (failure != nullptr) *failure = "record " + std::to_string(id) + " " + what;
    return false;
  };
  int32_t x = 0, y = 0, time = 0;
  std::vector<ListedMap> listed;
  if (const std::string fault = ReadWorldRecordOf(database, version, recordNumber, x, y, time, listed);
      !fault.empty())
    return fail(recordNumber, fault);
  const std::string misplaced = CheckParty(version, x, y, time, saveManager);
  if (!misplaced.empty()) return fail(recordNumber, "is damaged: " + misplaced);
  if (maps != nullptr)
    for (const ListedMap& entry : listed) maps->push_back(entry.name);
  // One checking archive serves all the map records in turn. Every failure returns at once, so
  // none can carry over to the next record.
  SArchive archive(nullptr);
  archive.SetChecking(true);
  // The writer puts a world's records into the file one after the other, the world's own first; the
  // state records themselves do not name their maps.
  const auto& table = database.GetRecordTable();
  // Gives the position of a record in the file's table, or the table's size when the id is not
  // there.
  auto placeOf = [&](uint32_t id) {
    for (size_t at = 0; at < table.size(); ++at)
      if (table[at].id == id) return at;
    return table.size();
  };
  const size_t worldPlace = placeOf(recordNumber);
  for (size_t i = 0; i < listed.size(); ++i) {
    const ListedMap& entry = listed[i];
    // Each map's state follows the world's record in the order of the list: a record elsewhere
    // would hand one map another's state.
    if (entry.record != recordNumber + 1 + i)
      return fail(recordNumber, "lists the state of map \"" + entry.name + "\" in record " +
                                    std::to_string(entry.record) + ", out of its place");
    // The table has to keep the same sequence as the ids. With the world's record at position 10,
    // the state of the third map (i = 2) belongs at 13. An id absent from the table passes this
    // test and is reported as missing by the read below.
    const size_t place = placeOf(entry.record);
    if (place < table.size() && place != worldPlace + 1 + i)
      return fail(entry.record,
                  "is damaged: the file's record table puts it out of its place among its world's records");
    std::unique_ptr<PdbRecord> mapRecord = database.ReadRecord(entry.record);
    if (!mapRecord) return fail(entry.record, "is missing");
    archive.AttachRecord(*mapRecord);
    // A save that keeps its entries' identities keeps them for every map state it holds.
    const std::vector<SEntryIdentity>* identities = saveManager.ClaimEntryIdentities(entry.record);
    if (saveManager.holdsEntryIdentities && identities == nullptr)
      return fail(entry.record, "is damaged: record " + std::to_string(SSaveManager::kEntryIdentitiesRecord) +
                                    " names no entries for the state of map \"" + entry.name + "\"");
    // A map of the loaded world is checked as it will take the state; a name it lacks is skipped on
    // loading. A world not open now has its maps checked only for what holds for any map.
    if (world != nullptr) {
      const SDungeonMap* map = world->FindMap(entry.name.c_str());
      if (map == nullptr) map = world->MovedMap(entry.name, saveManager);
      // Only the contents of such a state go unchecked; its number, its place in the file and its
      // identities have been checked above.
      if (map == nullptr) continue;
      if (!map->CheckState(archive, version, saveManager, true, identities,
                           saveManager.WorldPlacementOf(entry.record)))
        return fail(entry.record, "is damaged: " + archive.GetFailure());
    } else {
      // The blank map belongs to no world and is made afresh for each entry, so nothing from one
      // state can affect the check of the next.
      SDungeonMap scratch;
      scratch.name = entry.name;
      if (!scratch.CheckState(archive, version, saveManager, false, identities))
        return fail(entry.record, "is damaged: " + archive.GetFailure());
    }
  }
  return true;
}

// Tells whether a list of saved maps belongs to another world, giving the end of a sentence that
// says so or an empty text. One map in common is enough to accept the list: if it names A and B
// and this world has B, it passes even though A now lies elsewhere. Names that no world knows do
// not count against it either, and a world without maps cannot be judged.
std::string SDungeonWorld::ForeignMap(const std::vector<std::string>& listed, const SDungeonWorld& world,
                                      const SWorldList* worlds) {
  if (worlds == nullptr || world.maps.empty()) return "";
  // A later version of a world may move one of its maps to another world; the record of a world that
  // has maps lists some of them.
  for (const std::string& name : listed)
    if (world.FindMap(name.c_str()) != nullptr) return "";
  for (const std::string& name : listed) {
    if (world.FindMap(name.c_str()) != nullptr) continue;
    for (const auto& other : worlds->worlds)
      if (other.get() != &world && other->FindMap(name.c_str()) != nullptr)
        return "lists the map \"" + name + "\" of the world \"" + other->IdText() + "\"";
  }
  return "";
}

// Finds the map in another world when this one has lost it. The result is null when this world
// still has the map, when no other world does, or when the save keeps a state for the map under
// its new world, as that state would compete with this one. Only the first other world with such a
// map is considered.
SDungeonMap* SDungeonWorld::MovedMap(const std::string& name, const SSaveManager& saveManager) const {
  if (game == nullptr || FindMap(name.c_str()) != nullptr) return nullptr;
  for (const auto& other : game->worldList.worlds) {
    if (other.get() == this) continue;
    SDungeonMap* map = other->FindMap(name.c_str());
    if (map == nullptr) continue;
    return saveManager.KeepsStateOf(other->IdText(), name) ? nullptr : map;
  }
  return nullptr;
}

std::string SDungeonWorld::IdText() const {
  // The id fills its array without a closing zero when it has the full length, so the length has
  // to be bounded by the array.
  return std::string(id, strnlen(id, sizeof(id)));
}

// Adds the names only when the whole record reads well, so on false the caller's list is as it
// was. The party's position is read over but not checked here.
bool SDungeonWorld::ListedMaps(PdbFile& database, int version, uint16_t recordNumber,
                               std::vector<std::string>& names) {
  int32_t x = 0, y = 0, time = 0;
  std::vector<ListedMap> listed;
  if (!ReadWorldRecordOf(database, version, recordNumber, x, y, time, listed).empty()) return false;
  for (const ListedMap& entry : listed) names.push_back(entry.name);
  return true;
}

SDungeonMap* SDungeonWorld::FindMap(const char* name) const {
  // A null name finds nothing, and a map without a name is never found, not even by an empty one.
  // If two maps share a name, the first in the list is returned.
  if (name == nullptr) return nullptr;
  for (const auto& map : maps)
    if (!map->name.empty() && map->name == name) return map.get();
  return nullptr;
}

bool SDungeonWorld::ReadInfo(PdbFile& file) {
  std::unique_ptr<PdbRecord> record = file.ReadRecord(PdbFile::kWorldHeaderRecord);
  // A world cannot be loaded without its header, so this ends in a fatal error and does not return
  // false. ReadFileInfo is the gentler way to ask about a file that may not be a world.
  if (record == nullptr)
    FATAL_ERROR_DETAIL("Game/SDungeonWorld", 60, "The world header is missing from \"%s\"",
                       file.GetName().c_str());
  SArchive archive(nullptr);
  archive.AttachRecord(*record);
  SerializeHeader(archive);
  return true;
}

void SDungeonWorld::SerializeHeader(SArchive& archive) {
  archive.SerializeInt(headerValue);
  archive.SerializeTag(0x9E);
  archive.SerializeTag(0x49);
  archive.SerializeTag(0x11);
  // The version has to be read ahead of the fields that depend on it: it decides below whether the
  // two kind bytes are present.
  archive.SerializeByte(version);
  archive.SerializeByte(headerByteA);
  archive.SerializeByte(headerByteB);
  std::string worldId;
  archive.SerializeString(title);
  archive.SerializeString(worldId);
  archive.SerializeString(furtherText);
  // The id is cut or filled up with zeros to the size of its array. With four characters, "ABCDE"
  // is kept as "ABCD" and "AB" is followed by two zeros.
  std::memset(id, 0, sizeof(id));
  std::memcpy(id, worldId.data(), worldId.size() < sizeof(id) ? worldId.size() : sizeof(id));
  // The default is set first because a world before version 119 has no such byte, and the object
  // may hold a value from an earlier read. The same goes for secondKind before version 122.
  startLocation = 1;
  if (version >= 119) archive.SerializeByte(startLocation);
  secondKind = 0;
  if (version >= 122) archive.SerializeByte(secondKind);
  archive.SerializeShort(surfaceWidth);
  archive.SerializeShort(surfaceHeight);
  archive.SerializeString(surfacePrefix);
}

// Reads a file's header into a temporary world to describe the file in a list. The entry is filled
// only after every check has passed, so it is unchanged when false is returned.
bool SDungeonWorld::ReadFileInfo(SGame*, PdbFile& database, SWorldFileEntry& entry) {
  std::unique_ptr<PdbRecord> record = database.ReadRecord(PdbFile::kWorldHeaderRecord);
  if (record == nullptr) return false;
  SDungeonWorld world;
  SArchive archive(nullptr);
  archive.SetChecking(true);
  archive.AttachRecord(*record);
  world.SerializeHeader(archive);
  if (archive.HasFailed()) return false;
  // Worlds are found by the first four characters of a name: any other id could never be reached.
  const size_t idLength = strnlen(world.id, sizeof(world.id));
  if (idLength != sizeof(world.id)) return false;
  entry.worldId.assign(world.id, idLength);
  entry.title = world.title;
  entry.kind = world.startLocation;
  entry.secondKind = world.secondKind;
  return true;
}

// Works out where each locally numbered record lies in the shared tables, so that cells can be
// resolved by index. Both index lists run parallel to their local tables, whose entry 0 means
// "none" and keeps kNoIndex. It has to run again whenever a local table changes.
void SDungeonWorld::BuildLocalIndexes(const SMapObjects& objects, const SMediaStore& store) {
  mapObjectIndexes.assign(localMapObjects.size(), SMapObjects::kNoIndex);
  for (size_t i = 1; i < localMapObjects.size(); ++i)
    mapObjectIndexes[i] = objects.IndexOf(localMapObjects[i]);
  mediaVariantIndexes.assign(localMediaVariants.size(), SMediaStore::kNoIndex);
  for (size_t i = 1; i < localMediaVariants.size(); ++i)
    mediaVariantIndexes[i] = store.IndexOfVariant(localMediaVariants[i]);
}

namespace {

uint16_t Translate(const std::vector<uint16_t>& indexes, uint16_t number, const SArchive& archive, int line,
                   const char* what) {
  // Local numbers start at 1, and 0 stands for nothing. Any number beyond the table is fatal,
  // which includes every nonzero number asked for before BuildLocalIndexes has filled the lists.
  if (number == 0) return 0xFFFF;
  if (number >= indexes.size())
    FATAL_ERROR_DETAIL("Game/SDungeonWorld", line, "%s number %u is not in the local table in \"%s\"", what,
                       unsigned(number), archive.GetRecordName().c_str());
  return indexes[number];
}

}  // namespace

uint16_t SDungeonWorld::MapObjectIndex(uint16_t number, const SArchive& archive) const {
  return Translate(mapObjectIndexes, number, archive, 460, "Map object");
}

uint16_t SDungeonWorld::MediaVariantIndex(uint16_t number, const SArchive& archive) const {
  return Translate(mediaVariantIndexes, number, archive, 461, "Media variant");
}

SMonsterType* SDungeonWorld::LocalMonsterType(uint16_t number) const {
  // Unlike the two index lookups above, a number outside the table gives null here, so callers
  // have to expect it.
  return number != 0 && number < localMonsterTypes.size() ? localMonsterTypes[number] : nullptr;
}

// --- Loading a whole world --------------------------------------------------------------------

namespace {

// A local index table: tag, u16 count, the names; entry i is the shared record named by text i.
template <class T, class Find>
void ReadLocalTable(PdbFile& file, uint32_t& cursor, SArchive& archive, uint8_t tag, std::vector<T*>& table,
                    int line, const char* what, Find find) {
  std::unique_ptr<PdbRecord> record = file.ReadChunkRecord(cursor);
  archive.AttachRecord(*record);
  archive.SerializeTag(tag);
  uint16_t count = 0;
  archive.SerializeShort(count);
  // The count is checked before the table is sized by it.
  archive.CheckCount(count, 1);
  // One more slot than the count, because the numbers start at 1 and slot 0 stays null for "none".
  table.assign(static_cast<size_t>(count) + 1, nullptr);
  for (uint16_t i = 1; i <= count; ++i) {
    std::string name;
    archive.SerializeString(name);
    table[i] = find(name.c_str());
    // Each name must already be in the shared table, so the chunk that fills that table has to
    // come before its local table. Once this returns, only slot 0 is null.
    if (table[i] == nullptr)
      FATAL_ERROR_DETAIL("Game/SDungeonWorld", line, "The %s \"%s\" is not loaded, named in \"%s\"", what,
                         name.c_str(), record->name.c_str());
  }
}

}  // namespace

bool SDungeonWorld::Load(SGame* owner, std::unique_ptr<PdbFile> file) {
  // The world takes over the file and keeps it open. The overload called next only borrows the one
  // it is given.
  database = std::move(file);
  return Load(owner, *database);
}

void SDungeonWorld::Reader(SGame* owner, PdbFile& file, SDungeonWorld& world) {
  world.Load(owner, file);
}

// Reads the header, then the chunks in the order that belongs to the world's version. Each chunk
// reads on from where the cursor was left, so a loader that takes one record too many or too few
// puts all later chunks out of step. It either returns true or ends in a fatal error.
bool SDungeonWorld::Load(SGame* owner, PdbFile& db) {
  game = owner;
  ReadInfo(db);
  const int v = version;
  SArchive archive(game);
  uint32_t cursor = WorldChunkOrder::kFirstChunkRecord;
  const bool early = v >= WorldChunkOrder::kEarlyLocalTablesVersion;
  for (WorldChunk chunk : WorldChunkOrder::ForVersion(v)) {
    // What the chunk adds to the shared tables, for the names those records carry.
    const uint32_t chunkRecord = cursor;
    const auto added = [chunkRecord](Added& range, size_t before, size_t after) {
      range = Added{before, after, chunkRecord, false};
    };
    const size_t pictureCount = game->mediaStore.imageCount;
    // The races are a fixed set of rows changed in place, so no growing count shows that the chunk
    // altered them; their joined names are compared before and after. The line break keeps "ab",
    // "c" apart from "a", "bc", which would otherwise join to the same text.
    const auto raceAbilities = [this] {
      std::string all;
      for (const SRace& row : game->races.rows)
        all += std::string(row.abilityName.name != nullptr ? row.abilityName.name : "") + '\n';
      return all;
    };
    const std::string raceAbilityNames = chunk == WorldChunk::kRaces ? raceAbilities() : std::string();
    // The shared tables may already hold records from worlds loaded earlier. What this chunk adds
    // is therefore the stretch between the size now and the size after loading.
    const size_t abilityCount = size_t(game->abilities.records.Size());
    const size_t diseaseCount = size_t(game->diseaseTypes.records.Size());
    const size_t itemPictureCount = size_t(game->itemTypes.pictures.Size());
    const size_t animationCount = size_t(game->itemTypes.animations.Size());
    const size_t classCount = size_t(game->itemTypes.classes.Size());
    const size_t itemTypeCount = size_t(game->itemTypes.types.Size());
    const size_t objectCount = size_t(game->mapObjects.objects.Size());
    const size_t lookCount = size_t(game->monsterTypes.appearances.Size());
    const size_t typeCount = size_t(game->monsterTypes.types.Size());
    const size_t faceCount = size_t(game->faces.faces.Size());
    const size_t npcCount = size_t(game->npcTypes.records.Size());
    const size_t spellCount = size_t(game->spells.records.Size());
    const size_t sceneCount = size_t(game->scenes.scenes.Size());
    const size_t skyCount = size_t(game->skies.records.Size());
    const size_t effectCount = size_t(game->spellEffects.records.Size());
    const size_t interiorCount = size_t(game->interiorPictures.records.Size());
    switch (chunk) {
      case WorldChunk::kMedia:
        game->mediaStore.Load(db, cursor, archive, v);
        break;
      case WorldChunk::kWorldMap:
        LoadWorldMap(db, cursor, archive);
        break;
      case WorldChunk::kAbilities:
        game->abilities.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kAlchemy:
        game->alchemy.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kDiseases:
        game->diseaseTypes.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kScriptGlobals:
        game->scriptGlobals.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kItemTypes:
        game->itemTypes.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kMapObjects:
        game->mapObjects.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kLocalMapObjects:
        ReadLocalTable(db, cursor, archive, 'C', localMapObjects, 387, "map object",
                       [&](const char* name) { return game->mapObjects.objects.FindItemByName(name); });
        break;
      case WorldChunk::kLocalItemTypes:
        ReadLocalTable(db, cursor, archive, 'D', localItemTypes, 404, "item type",
                       [&](const char* name) { return game->itemTypes.FindType(name); });
        break;
      case WorldChunk::kMonsterTypes:
        game->monsterTypes.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kLocalMonsterTypes:
        ReadLocalTable(db, cursor, archive, 'E', localMonsterTypes, early ? 364 : 422, "monster type",
                       [&](const char* name) { return game->monsterTypes.FindType(name); });
        break;
      case WorldChunk::kLocalMediaVariants:
        ReadLocalTable(db, cursor, archive, 'F', localMediaVariants, 440, "media variant",
                       [&](const char* name) { return game->mediaStore.FindVariant(name); });
        break;
      case WorldChunk::kConversations:
        game->npcConversations.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kFaces:
        game->faces.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kNpcTypes:
        game->npcTypes.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kQuests:
        game->quests.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kScenes:
        game->scenes.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kSkies:
        game->skies.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kPrograms:
        game->scripts.Load(db, cursor, archive, v);
        break;
      case WorldChunk::kSounds:
        game->sounds.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kSpellEffects:
        game->spellEffects.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kSpells:
        game->spells.LoadFromWorld(db, cursor, archive, v);
        // The monster types were read before the spells they may name.
        game->monsterTypes.CheckSpellsCast(game->spells, db.GetName().c_str());
        break;
      case WorldChunk::kInteriorPictures:
        game->interiorPictures.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kRaces:
        game->races.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kSkills:
        game->skills.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kAttributes:
        game->attributes.LoadFromWorld(db, cursor, archive, v);
        break;
      case WorldChunk::kMaps:
        LoadMaps(db, cursor, archive);
        break;
      case WorldChunk::kCount:
        FATAL_ERROR("Game/SDungeonWorld", 470);
    }
    if (chunk == WorldChunk::kMedia) added(pictures, pictureCount, game->mediaStore.imageCount);
    if (chunk == WorldChunk::kRaces && raceAbilities() != raceAbilityNames) added(races, 0, SRaces::kCount);
    if (chunk == WorldChunk::kAbilities)
      added(abilities, abilityCount, size_t(game->abilities.records.Size()));
    if (chunk == WorldChunk::kDiseases)
      added(diseases, diseaseCount, size_t(game->diseaseTypes.records.Size()));
    if (chunk == WorldChunk::kItemTypes) {
      // The chunk's records: the pictures, the animations, the classes, then the types (from version 48
      // a count and one record each).
      added(itemPictures, itemPictureCount, size_t(game->itemTypes.pictures.Size()));
      added(animations, animationCount, size_t(game->itemTypes.animations.Size()));
      // The added helper notes the chunk's first record for every range, and the offset is put on
      // top. For a chunk starting at record 10, the pictures are in 10, the animations in 11 and
      // the classes in 12; the types are in 13, or one each from 14 on when 13 holds their count.
      ++animations.record;
      added(itemClasses, classCount, size_t(game->itemTypes.classes.Size()));
      itemClasses.record += 2;
      added(itemTypes, itemTypeCount, size_t(game->itemTypes.types.Size()));
      itemTypes.recordEach = v >= SItemTypes::kFirstOwnRecordsVersion;
      itemTypes.record += itemTypes.recordEach ? 4 : 3;
    }
    if (chunk == WorldChunk::kMapObjects)
      added(mapObjects, objectCount, size_t(game->mapObjects.objects.Size()));
    if (chunk == WorldChunk::kMonsterTypes) {
      added(looks, lookCount, size_t(game->monsterTypes.appearances.Size()));
      added(monsterTypes, typeCount, size_t(game->monsterTypes.types.Size()));
      ++monsterTypes.record;  // the types follow the looks' record
    }
    if (chunk == WorldChunk::kFaces) added(faces, faceCount, size_t(game->faces.faces.Size()));
    if (chunk == WorldChunk::kScenes) added(scenes, sceneCount, size_t(game->scenes.scenes.Size()));
    if (chunk == WorldChunk::kSkies) added(skies, skyCount, size_t(game->skies.records.Size()));
    if (chunk == WorldChunk::kSpellEffects)
      added(spellEffects, effectCount, size_t(game->spellEffects.records.Size()));
    if (chunk == WorldChunk::kInteriorPictures)
      added(interiors, interiorCount, size_t(game->interiorPictures.records.Size()));
    // A record with the count, then one record each.
    if (chunk == WorldChunk::kNpcTypes) {
      npcTypes = Added{npcCount, size_t(game->npcTypes.records.Size()), chunkRecord + 1, true};
    }
    if (chunk == WorldChunk::kSpells)
      spells = Added{spellCount, size_t(game->spells.records.Size()), chunkRecord + 1, true};
  }
  // This waits for the end of the loop because the order of chunks differs between versions, and
  // both the local and the shared tables have to be complete.
  BuildLocalIndexes(game->mapObjects, game->mediaStore);
  // The cells name their objects by the local numbers, which only now lead to the objects.
  for (const auto& map : maps) map->CheckCells();
  return true;
}

void SDungeonWorld::LoadWorldMap(PdbFile& db, uint32_t& cursor, SArchive& archive) {
  // The prefix comes from the header, so ReadInfo must have run. A world without one has no
  // surface tiles and so no map of them.
  if (surfacePrefix.empty()) {
    // A world without a surface has two records here that are never read.
    cursor += 2;
    return;
  }
  std::unique_ptr<PdbRecord> record = db.ReadChunkRecord(cursor);
  archive.AttachRecord(*record);
  archive.SerializeTag('L');
  // Newer worlds only name their map picture here. Older ones carry the picture itself in the
  // record that follows.
  if (version >= kWorldMapNameVersion) {
    archive.SerializeString(worldMapName);
    return;
  }
  uint16_t unused = 0;
  archive.SerializeShort(unused);
  const uint32_t pictureId = cursor++;
  // The id is checked while it still has 32 bits, since the cast below would wrap a larger one
  // round to another record.
  if (pictureId > PdbFile::kLastRecordId)
    FATAL_ERROR_DETAIL("Game/SDungeonWorld", 300, "The world map is past the last record in \"%s\"",
                       db.GetName().c_str());
  worldMapPicture = std::make_unique<SMediaObject>();
  worldMapPicture->SetName((std::string(id, 4) + "_-WORLDMAP-").c_str());
  worldMapPicture->LoadFromRecord(db, static_cast<uint16_t>(pictureId));
}

void SDungeonWorld::LoadMaps(PdbFile& db, uint32_t& cursor, SArchive& archive) {
  std::unique_ptr<PdbRecord> record = db.ReadChunkRecord(cursor);
  archive.AttachRecord(*record);
  archive.SerializeTag(kMapsTag);
  uint16_t floorObject = 0, floorTexture = 0;
  archive.SerializeShort(floorObject);
  archive.SerializeShort(floorTexture);
  uint8_t count = 0;
  archive.SerializeByte(count);
  // Fetches a locally numbered entry and is fatal beyond the table. The local object and media
  // tables must therefore be read before the maps.
  auto local = [&](const auto& table, uint16_t number) {
    if (number >= table.size())
      FATAL_ERROR_DETAIL("Game/SDungeonWorld", 520, "Local number %u is not in the local table in \"%s\"",
                         unsigned(number), record->name.c_str());
    return table[number];
  };
  defaultFloorObject = floorObject != 0 ? local(localMapObjects, floorObject) : nullptr;
  defaultFloorTexture = floorTexture != 0 ? local(localMediaVariants, floorTexture) : nullptr;
  // Only the floor object has a fallback; a world that names no floor texture is left with null.
  if (defaultFloorObject == nullptr)
    defaultFloorObject = game->mapObjects.objects.FindItemByName("base_water");
  maps.clear();
  for (uint8_t i = 0; i < count; ++i) {
    auto map = std::make_unique<SDungeonMap>(game, this);
    archive.SerializeShort(map->recordBase);
    // The map's five records follow its base; a base whose block passes the last record id would
    // wrap round to records of the chunks.
    if (uint32_t(map->recordBase) + 4 > PdbFile::kLastRecordId)
      FATAL_ERROR_DETAIL("Game/SDungeonWorld", 522, "Map records from %u pass the last record id in \"%s\"",
                         unsigned(map->recordBase), record->name.c_str());
    map->LoadHeader(archive, version);
    maps.push_back(std::move(map));
  }
  // All headers are read first because they follow one another in this one record, and LoadRecords
  // is given the same archive. By then every map of the world is in the list as well.
  for (const auto& map : maps) map->LoadRecords(db, archive, version);
  // The record passes to the world instead of ending with this function. The move comes last
  // because the error messages above use the record's name.
  keptRecords.push_back(std::move(record));
}

SDungeonMap* SDungeonWorld::FindMapAt(int x, int y) const {
  // A tile name has room for two digits each way. With the prefix "wd", tile (7, 12) is looked up
  // as "wd0712", while 100 would make a name of five digits.
  if (x < 0 || y < 0 || x > 99 || y > 99) return nullptr;
  char digits[8];
  std::snprintf(digits, sizeof(digits), "%02u%02u", unsigned(x), unsigned(y));
  return FindMap((surfacePrefix + digits).c_str());
}

namespace {

// The two two-digit tile numbers after the prefix; false for a name not made that way.
bool TileNumbers(const std::string& name, const std::string& prefix, int& x, int& y) {
  // The reverse of FindMapAt: "wd0712" with the prefix "wd" gives 7 and 12. The results are
  // written only when the whole name fits.
  if (name.size() != prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  x = (name[prefix.size()] - '0') * 10 + (name[prefix.size() + 1] - '0');
  y = (name[prefix.size() + 2] - '0') * 10 + (name[prefix.size() + 3] - '0');
  return true;
}

}  // namespace

SDungeonMap* SDungeonWorld::FindNeighbourMap(int dx, int dy) const {
  // Neighbours exist only on the surface, so calling this without a current surface tile is fatal.
  // Running off the edge of the tiles, or onto one the world lacks, just gives null.
  if (currentMap == nullptr || !currentMap->IsSurfaceTile()) FATAL_ERROR("Game/SDungeonWorld", 120);
  int x = 0, y = 0;
  if (!TileNumbers(currentMap->name, surfacePrefix, x, y)) return nullptr;
  x += dx;
  y += dy;
  if (x < 0 || y < 0) return nullptr;
  return FindMapAt(x, y);
}

SMapEntry* SDungeonWorld::FindEntry(const char* name, SDungeonMap** map) const {
  for (const auto& candidate : maps) {
    // The maps are searched in their order in the world, so the first one with an entry of that
    // name wins. On a miss the caller's map pointer is set to null.
    if (SMapEntry* entry = candidate->FindEntryByName(name)) {
      if (map != nullptr) *map = candidate.get();
      return entry;
    }
  }
  if (map != nullptr) *map = nullptr;
  return nullptr;
}

SMapEntry* SDungeonWorld::FindEntryAndMonster(const char* name, SMonster** monster, SDungeonMap** map) const {
  SDungeonMap* found = nullptr;
  SMapEntry* entry = FindEntry(name, &found);
  // FindEntry sets found whenever it returns an entry, so found can be used here without a test of
  // its own.
  if (monster != nullptr) *monster = entry != nullptr ? found->FindMonsterOfEntry(*entry) : nullptr;
  if (map != nullptr) *map = found;
  return entry;
}

void SDungeonWorld::ClearEntryMarks() {
  // Takes away the top bit on every map and leaves the other seven: 0x85 becomes 0x05.
  for (const auto& map : maps)
    for (const auto& entry : map->entries) entry->flags &= static_cast<uint8_t>(~0x80);
}

void SDungeonWorld::SetPartyPosition(const SDungeonMap& map, int x, int y, int32_t time, int border) {
  int tileX = 0, tileY = 0;
  // A tile whose name carries no numbers leaves the position as it was.
  if (TileNumbers(map.name, surfacePrefix, tileX, tileY)) {
    // The cell is counted from the outer edge of the border, which is why the border is taken off
    // again. On tile 05 with x = 12 and a border of 2, a side of 21 cells gives (5 - 1) * 21 + 12
    // - 2 = 94. CheckParty relies on this formula for its limits, so the two must change together.
    partyX = (tileX - 1) * SDungeonMap::kSurfaceSize + x - border;
    partyY = (tileY - 1) * SDungeonMap::kSurfaceSize + y - border;
  }
  // The time is noted even when the position stays as it was.
  partyTime = time;
}
