// orvane-data world FILE: what the game's own readers read from a world database, chunk by chunk.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMapEntry.h"
#include "Game/SMonster.h"
#include "Location.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"
#include "Objects/SMonsterType.h"
#include "Verb.h"
#include "WorldInspector.h"
#include "common/EmptyChunks.h"

namespace OrvaneData {
namespace {

// The chunks whose readers the game does not have yet, in their empty form: the tag and counts of
// each chunk record, the elements that lie in records of their own stepped over.
void InspectEmpty(WorldChunk chunk, WorldInspection& inspection) {
  const WorldChunkInfo& info = WorldChunkOrder::Info(chunk);
  // Each tag has a record of its own, read in the order of the tags. ReadChunkRecord moves the
  // shared cursor on by one, so a pass for every tag is needed to get past the counts.
  for (int i = 0; i < info.tagCount; ++i) {
    std::unique_ptr<PdbRecord> record = inspection.database.ReadChunkRecord(inspection.cursor);
    inspection.archive.AttachRecord(*record);
    std::vector<uint16_t> counts;
    OrvaneTools::EmptyChunks::Serialize(inspection.archive, info.tags[i], inspection.version, counts);
    // The first two counts of this record are defaults, so the total is set from the third, and
    // the continue keeps the addition below from taking counts[0], the floor object, for a number
    // of elements.
    if (info.tags[i] == 1) {
      // The maps record: two defaults, then the map count.
      inspection.elements = counts[2];
      inspection.Line(
          "maps", "record",
          Field("floorObject", counts[0]) + Field("floorTexture", counts[1]) + Field("maps", counts[2]));
      continue;
    }
    inspection.elements += counts[0];
    // Just the last tag's elements can lie in separate records, and only from version
    // ownRecordsFrom on; kNever rules it out. With 5 elements counted there, the cursor skips 5
    // records; without that the next chunk would be read from the first element.
    const bool ownRecords = i == info.tagCount - 1 && info.ownRecordsFrom != WorldChunkInfo::kNever &&
                            inspection.version >= info.ownRecordsFrom;
    if (ownRecords) inspection.cursor += counts[0];
  }
}

// Three forms, told apart by the surface prefix and the version: two records passed over unread,
// one record with a name (131 and later), or a record with a short followed by a picture record.
// The element total stays at the 0 set by RunWorld.
void InspectWorldMap(WorldInspection& inspection) {
  if (inspection.surfacePrefix.empty()) {
    // A world without a surface has two records here that the game never reads.
    inspection.cursor += 2;
    inspection.Line("worldmap", "(none)", " skipped=2");
    return;
  }
  std::unique_ptr<PdbRecord> record = inspection.database.ReadChunkRecord(inspection.cursor);
  SArchive& archive = inspection.archive;
  archive.AttachRecord(*record);
  archive.SerializeTag('L');
  if (inspection.version >= 131) {
    std::string name;
    archive.SerializeString(name);
    inspection.Line("worldmap", name.c_str());
    return;
  }
  uint16_t unused = 0;
  archive.SerializeShort(unused);
  // Taken before the read, which moves the cursor past the picture.
  const uint32_t pictureId = inspection.cursor;
  std::unique_ptr<PdbRecord> picture = inspection.database.ReadChunkRecord(inspection.cursor);
  inspection.Line("worldmap", "picture", Field("record", pictureId) + Field("size", picture->size));
}

// The maps record and each map's block: a line per map, then its entries, monsters and piles. Monster
// types are given by their local numbers, as the tool holds no shared tables.
void InspectMaps(WorldInspection& inspection) {
  std::unique_ptr<PdbRecord> record = inspection.database.ReadChunkRecord(inspection.cursor);
  SArchive& archive = inspection.archive;
  archive.AttachRecord(*record);
  archive.SerializeTag(SDungeonWorld::kMapsTag);
  uint16_t floorObject = 0, floorTexture = 0;
  archive.SerializeShort(floorObject);
  archive.SerializeShort(floorTexture);
  // A byte, so at most 255 maps; the uint8_t index below still ends, since with 255 maps it stops
  // on reaching 255.
  uint8_t count = 0;
  archive.SerializeByte(count);
  inspection.elements = count;
  inspection.Line(
      "maps", "record",
      Field("floorObject", floorObject) + Field("floorTexture", floorTexture) + Field("maps", count));
  static std::vector<SMonsterType> standIns(0x10000);
  SDungeonWorld world;
  world.localMonsterTypes.assign(standIns.size(), nullptr);
  for (size_t i = 1; i < standIns.size(); ++i) world.localMonsterTypes[i] = &standIns[i];
  // Loot names its item types by local number too; a pile's loot is only counted.
  static std::vector<SItemType> itemStandIns(0x10000);
  world.localItemTypes.assign(itemStandIns.size(), nullptr);
  for (size_t i = 1; i < itemStandIns.size(); ++i) world.localItemTypes[i] = &itemStandIns[i];
  std::vector<std::unique_ptr<SDungeonMap>> maps;
  // The headers follow one another in the maps record, each with its recordBase in front, so all
  // of them are read before the records of any map.
  for (uint8_t i = 0; i < count; ++i) {
    auto map = std::make_unique<SDungeonMap>(nullptr, nullptr);
    archive.SerializeShort(map->recordBase);
    map->LoadHeader(archive, inspection.version);
    maps.push_back(std::move(map));
  }
  // A second archive for the map blocks. LoadRecords is not given the shared cursor, so the
  // chunk's record range covers just the maps record.
  SArchive records(nullptr);
  for (const auto& map : maps) {
    // Set before LoadRecords, since the local type tables are reached through it. The world is
    // declared ahead of the maps and so outlives them.
    map->world = &world;
    map->LoadRecords(inspection.database, records, inspection.version);
    char line[160];
    // Only numbers and a fixed word go through the buffer; name and title, whose length is open,
    // are joined as strings afterwards.
    std::snprintf(line, sizeof(line), "%s %dx%d area %u,%u,%u,%u",
                  map->IsSurfaceTile() ? "surface" : "dungeon", map->width, map->height, unsigned(map->areaX),
                  unsigned(map->areaY), unsigned(map->areaW), unsigned(map->areaH));
    inspection.lines.push_back("map " + Escaped(map->name.c_str()) + " " + Quoted(map->title.c_str()) + " " +
                               line);
    for (const auto& entry : map->entries)
      inspection.lines.push_back("  entry " + Escaped(entry->GetName()) + Field("id", entry->id) +
                                 Field("x", entry->x) + Field("y", entry->y) + Field("flags", entry->flags));
    for (const auto& monster : map->monsters)
      inspection.lines.push_back(
          "  monster " + std::to_string(monster->id) +
          Field("type", static_cast<const SMonsterType*>(monster->type) - standIns.data()) +
          Field("x", monster->x) + Field("y", monster->y) + Field("entry", monster->entryId) +
          Field("pile", monster->pileId));
    for (const auto& pile : map->itemPiles)
      inspection.lines.push_back("  pile " + std::to_string(pile->id) + Field("x", pile->x) +
                                 Field("y", pile->y) + Field("flags", pile->flags) +
                                 Field("loot", pile->lootSpecs.Size()));
  }
}

std::string TagList(WorldChunk chunk) {
  const WorldChunkInfo& info = WorldChunkOrder::Info(chunk);
  std::string tags;
  for (int i = 0; i < info.tagCount; ++i) tags += (i ? "," : "") + std::to_string(info.tags[i]);
  return tags;
}

// Reads the world info first, because its version decides which chunks follow and in what order,
// then hands each chunk to an inspector. Returns 2 for a wrong number of arguments, 1 when the
// file does not open or a reader throws a runtime_error in the chunk loop, and 0 at the end of a
// full listing.
int RunWorld(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: orvane-data world FILE\n");
    return 2;
  }
  ReportFatalErrorsOnStderr();
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orvane-data world: cannot open \"%s\"\n", Escaped(args[0].c_str()).c_str());
    return 1;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SFileStore store(nullptr, ".");
  PdbFile database(nullptr, &store);
  // Fatal reports name the database by its path, as the game does.
  database.OpenBytes(args[0], std::move(bytes));

  SDungeonWorld world;
  world.ReadInfo(database);
  // The id is taken as exactly four characters, with no terminator needed; c_str then ends the
  // text at the first zero byte, if there is one.
  std::printf("world %s%s%s%s%s%s\n", Escaped(std::string(world.id, 4).c_str()).c_str(),
              Field("title", world.title.c_str()).c_str(), Field("version", world.version).c_str(),
              Field("kind", world.startLocation).c_str(), Field("secondKind", world.secondKind).c_str(),
              (Field("surface", world.surfaceWidth) + "x" + std::to_string(world.surfaceHeight) +
               Field("prefix", world.surfacePrefix.c_str()))
                  .c_str());

  WorldInspection inspection(database, world.version);
  // Must be set before the loop: with an empty prefix InspectWorldMap takes the world to have no
  // surface and skips two records.
  inspection.surfacePrefix = world.surfacePrefix;
  try {
    // The inspectors share one cursor and nothing realigns it between chunks, so each must leave
    // it on the record after its own chunk. One record too many or too few shifts the reading of
    // all that follow.
    for (WorldChunk chunk : WorldChunkOrder::ForVersion(world.version)) {
      const uint32_t start = inspection.cursor;
      // Cleared for each chunk, as InspectEmpty adds to the total and the inspectors append to the
      // lines.
      inspection.elements = 0;
      inspection.lines.clear();
      // A registered inspector comes first, then the two chunks handled above, and the rest are
      // read as empty ones. A chunk is printed after its inspector returns, so one that throws
      // leaves no partial output, while the chunks before it stay listed.
      if (ChunkInspector inspector = FindChunkInspector(chunk))
        inspector(inspection);
      else if (chunk == WorldChunk::kWorldMap)
        InspectWorldMap(inspection);
      else if (chunk == WorldChunk::kMaps)
        InspectMaps(inspection);
      else
        InspectEmpty(chunk, inspection);
      // The cursor is already one past the last record read: a chunk that starts at 10 and leaves
      // it at 13 shows as 10-12.
      std::printf("chunk %s records %u-%u tags %s count %u\n", WorldChunkOrder::Info(chunk).name, start,
                  inspection.cursor - 1, TagList(chunk).c_str(), inspection.elements);
      for (const std::string& line : inspection.lines) std::printf("  %s\n", line.c_str());
    }
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "orvane-data world: %s\n", error.what());
    return 1;
  }
  return 0;
}

RegisterVerb worldVerb({"world", "FILE",
                        "lists a world database as the game reads it: a line per chunk and per record read",
                        &RunWorld});

}  // namespace
}  // namespace OrvaneData
