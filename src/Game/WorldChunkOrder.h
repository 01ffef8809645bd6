#pragma once

#include <cstdint>
#include <vector>

// The chunks of a world database, one per reader.
enum class WorldChunk : uint8_t {
  kMedia,
  kWorldMap,
  kAbilities,
  kAlchemy,
  kDiseases,
  kScriptGlobals,
  kItemTypes,
  kMapObjects,
  kLocalMapObjects,
  kLocalItemTypes,
  kLocalMediaVariants,
  kMonsterTypes,
  kLocalMonsterTypes,
  kConversations,
  kFaces,
  kNpcTypes,
  kQuests,
  kScenes,
  kSkies,
  kPrograms,
  kSounds,
  kSpellEffects,
  kSpells,
  kInteriorPictures,
  kRaces,
  kSkills,
  kAttributes,
  kMaps,
  kCount
};

// What one chunk's reader takes from the database.
struct WorldChunkInfo {
  static constexpr uint8_t kNever = 0xFF;

  WorldChunk chunk;
  const char* name;  // for listings
  uint8_t tagCount;
  // The first bytes of the chunk's records, in reading order.
  uint8_t tags[4];
  // From this version on the last of those records holds only the count, and each element lies in a
  // database record of its own after it; kNever when the elements share the chunk record.
  uint8_t ownRecordsFrom;
};

// The fixed order in which a world's chunks follow its header record, shared by the world loader, the
// world writer and the world inspector.
class WorldChunkOrder {
 public:
  // The record cursor's start: the first chunk record.
  static constexpr uint32_t kFirstChunkRecord = 4000;
  // From this version the local index tables lie among the type tables, before it after them.
  static constexpr int kEarlyLocalTablesVersion = 72;

  // The chunks a world of that version holds, in reading order.
  static std::vector<WorldChunk> ForVersion(int version);
  static const WorldChunkInfo& Info(WorldChunk chunk);
};
